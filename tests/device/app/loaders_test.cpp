/*
 * Tests how CKalimoApp loads the vocabulary and the destination document from files on the
 * handheld, where `<!--include "name" -->` pulls in a .inc file. The fixture lays down a standard
 * set of files and records every show and hide of the wait cursor. Restore puts back those files,
 * deletes the settings and forgets shown messages, so each table case starts alike. A failure is
 * checked through the one message it shows and, for documents, through the contexts kept from the
 * last good load.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "platform/core/message_box.h"
#include "platform/core/registry.h"
#include "tests/support/app_fixture.h"

namespace {

// The vocabulary starts with a UTF-8 byte order mark and includes jours. The jours lists are split
// on commas, with the spaces after some commas trimmed away.
const char kVocabulary[] =
    "\xEF\xBB\xBF<vocabulaire>\n"
    "  <aide><FR>Aide</FR><CN>\xE5\xB8\xAE\xE5\x8A\xA9</CN></aide>\n"
    "  <!--include \"jours\" -->\n"
    "</vocabulaire>\n";
const char kDays[] =
    "<semaine><FR>dimanche, lundi,mardi,mercredi,jeudi,vendredi, samedi</FR><US>Sun,Mon</US></semaine>\n"
    "<annee><FR>janvier,f\xC3\xA9vrier,mars,avril,mai,juin,juillet,ao\xC3\xBBt,septembre,octobre,novembre,"
    "d\xC3\xA9"
    "cembre</FR></annee>";

// Holds two contexts of its own plus the one from suite.inc, three in all once the include is
// read.
std::string Document(const std::string& rootAttributes) {
  return "<donnees" + rootAttributes +
         ">\n"
         "  <contexte titre=\"hotel\"><page><locuteur><ligne><FR>Bonjour</FR></ligne></locuteur></page></contexte>\n"
         "  <contexte titre=\"gare\"/>\n"
         "  <!--include \"suite\" -->\n"
         "</donnees>\n";
}

class Loaders : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // With these values the loader reads \Kalimo\Beijing\Beijing.klm and its includes from the
    // same folder.
    app_.m_strDataFolder = u"\\Kalimo";
    app_.m_strDestination = u"beijing";
    app_.m_strDocFile = u"beijing.klm";
    PutStandardFiles();
    // The handler pushes true when the cursor shows and false when it hides, so one load gives
    // {true, false}.
    platform::SetWaitCursorHandler([this](bool show) { cursor_.push_back(show); });
  }
  void TearDown() override {
    // Cleared before the fixture goes, since the handler captures this and would write into a
    // destroyed vector.
    platform::SetWaitCursorHandler(nullptr);
    AppTest::TearDown();
  }

  // Back to the standard files and no settings.
  void Restore() {
    PutStandardFiles();
    // With the key gone, ReadSettingInt("Destination", 0) gives 0 unless the load wrote the
    // setting.
    platform::RegDeleteKey(platform::HKEY_CURRENT_USER, kSettingsKey);
    ForgetShown();
  }
  static void PutStandardFiles() {
    PutContent(u"\\Kalimo\\vocabulaire.inc", kVocabulary);
    PutContent(u"\\Kalimo\\jours.inc", kDays);
    PutContent(u"\\Kalimo\\Beijing\\Beijing.klm", Document(" langue=\"CN\""));
    PutContent(u"\\Kalimo\\Beijing\\suite.inc", "<contexte titre=\"rue\"/>");
  }

  CKalimoApp app_;
  std::vector<bool> cursor_;
};

TEST_F(Loaders, VocabularyWithIncludes) {
  ASSERT_TRUE(app_.LoadVocabulary());
  EXPECT_EQ(cursor_, (std::vector<bool>{true, false}));
  std::u16string label;
  EXPECT_TRUE(app_.GetVocabulary(ID_LANG_CN, u"aide", label));
  EXPECT_EQ(label, u"\u5e2e\u52a9");
  // An unknown language gives false and leaves the label empty.
  EXPECT_FALSE(app_.GetVocabulary(ID_LANG_IT, u"aide", label));
  EXPECT_EQ(label, u"");

  std::array<std::u16string, 7> days;
  std::array<std::u16string, 12> months;
  app_.GetDayAndMonthNames(ID_LANG_FR, days, months);
  EXPECT_EQ(days[0], u"dimanche");
  EXPECT_EQ(days[6], u"samedi");
  EXPECT_EQ(months[1], u"f\u00e9vrier");
  EXPECT_EQ(months[11], u"d\u00e9cembre");
  app_.GetDayAndMonthNames(ID_LANG_US, days, months);
  // US has only two names: the remaining days repeat the last one read, and with no month list
  // every month is empty.
  EXPECT_EQ(days, (std::array<std::u16string, 7>{u"Sun", u"Mon", u"Mon", u"Mon", u"Mon", u"Mon", u"Mon"}));
  EXPECT_EQ(months[0], u"");
  EXPECT_TRUE(shown().empty());
}

TEST_F(Loaders, VocabularyFailures) {
  struct Case {
    const char16_t* file;
    const char* content;  // null: the file is removed
    std::u16string message;
  } cases[] = {
      {u"\\Kalimo\\vocabulaire.inc", nullptr, u"Fichier absent ou incomplet vocabulaire.inc"},
      {u"\\Kalimo\\jours.inc", nullptr, u"Fichier absent ou incomplet vocabulaire.inc"},
      {u"\\Kalimo\\jours.inc", "<!--include \"jours\" -->", u"Fichier absent ou incomplet vocabulaire.inc"},
      {u"\\Kalimo\\jours.inc", "<semaine>", u"Impossible de charger l'interface vocabulaire.inc.\n(Raison 5)"},
  };
  // A missing include, or one that only includes itself, reports the vocabulary as absent or
  // incomplete. An unclosed element reports reason 5, always under the vocabulary file's name.
  for (const Case& c : cases) {
    Restore();
    if (c.content) {
      PutContent(c.file, c.content);
    } else {
      platform::DeleteFile(c.file);
    }
    EXPECT_FALSE(app_.LoadVocabulary());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, c.message);
  }
}

TEST_F(Loaders, DocumentLanguage) {
  struct Case {
    const char* attributes;
    int destination;
    bool written;
  } cases[] = {
      {"", ID_LANG_IT, false},
      {" langue=\"\"", ID_LANG_IT, false},
      {" langue=\"US\"", ID_LANG_US, true},
      {" langue=\"DE\"", ID_LANG_US, true},
      {" langue=\"fr\"", ID_LANG_US, true},
      {" langue=\"FR\"", ID_LANG_FR, true},
      {" langue=\"CN\"", ID_LANG_CN, true},
      {" langue=\"IT\"", ID_LANG_IT, true},
      {" langue=\"SP\"", ID_LANG_SP, true},
  };
  for (const Case& c : cases) {
    Restore();
    // The lowercase path must replace Beijing.klm for the cases to differ, so the test relies on
    // names being matched without regard to case.
    PutContent(u"\\Kalimo\\beijing\\beijing.klm", Document(c.attributes));
    // Set to IT first. A document with no or an empty langue keeps it and writes nothing. Any
    // other code is written, with codes outside FR, CN, IT, SP and US, lowercase fr among them,
    // giving US.
    g_nDestination = ID_LANG_IT;
    ASSERT_TRUE(app_.LoadDocument()) << c.attributes;
    EXPECT_EQ(g_nDestination, c.destination) << c.attributes;
    EXPECT_EQ(ReadSettingInt(u"Destination", 0), c.written ? c.destination : 0) << c.attributes;
  }
}

TEST_F(Loaders, DocumentContextsSurviveUnloadAndFailedLoads) {
  ASSERT_TRUE(app_.LoadDocument());
  EXPECT_EQ(cursor_, (std::vector<bool>{true, false}));
  ASSERT_EQ(app_.m_pContexts.length(), 3);
  app_.UnloadDocument();
  // The document is released, yet its contexts stay readable; item 2 is the one from suite.inc.
  EXPECT_FALSE(app_.m_pDocument);
  EXPECT_EQ(app_.m_pContexts.item(2).attributes().getNamedItem(u"titre").nodeValue(), u"rue");

  struct Case {
    const char* content;  // of suite.inc; null: removed
    std::u16string message;
  } cases[] = {
      {nullptr, u"Fichier absent ou incomplet beijing.klm"},
      {"<contexte>", u"Impossible de charger l'interface beijing.klm.\n(Raison 2)"},
      {"</donnees><donnees>", u"Impossible de charger l'interface beijing.klm.\n(Raison 2)"},
  };
  // After each failed load the three contexts of the last good load are still there. A missing
  // include reports the document as absent, and broken include content reports reason 2.
  for (const Case& c : cases) {
    if (c.content) {
      PutContent(u"\\Kalimo\\beijing\\suite.inc", c.content);
    } else {
      platform::DeleteFile(u"\\Kalimo\\beijing\\suite.inc");
    }
    ForgetShown();
    EXPECT_FALSE(app_.LoadDocument());
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, c.message);
    EXPECT_EQ(app_.m_pContexts.length(), 3);
  }
  // A document file that does not exist reports its own name.
  app_.m_strDocFile = u"absent.klm";
  ForgetShown();
  EXPECT_FALSE(app_.LoadDocument());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, u"Fichier absent ou incomplet absent.klm");
}

}  // namespace
