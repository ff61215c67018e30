/*
 * Checks how language ids map to two-letter codes, to destination toolbar commands and back. It
 * also checks how LookupVocabulary reads a label by element name and language, and how
 * SplitNameList spreads a comma list over a fixed array. The vocabulary documents are built in
 * memory; the large one shows that lookups go through an index, and that loading the document
 * again replaces that index.
 */
#include "device/content/languages.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "device/content/vocabulary.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"

namespace {

// Values that are not languages, such as 0, -1 or a destination command itself, give an empty code
// and pass through LanguageToDestinationCommand unchanged.
TEST(Languages, CodesAndToolbarCommands) {
  struct Case {
    int language;
    std::u16string code;
    int destination;
  } cases[] = {
      {32771, u"FR", 32788}, {32772, u"US", 32792}, {32773, u"IT", 32791}, {32774, u"", 32790}, {32775, u"SP", 32789},
      {32776, u"CN", 32793}, {0, u"", 0},           {32788, u"", 32788},   {-1, u"", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetLanguageCode(c.language), c.code) << c.language;
    EXPECT_EQ(LanguageToDestinationCommand(c.language), c.destination) << c.language;
  }
  for (const Case& c : cases) {
    // Only cases where the forward mapping changed the value are mapped back, which skips 0, -1
    // and the command that maps to itself.
    if (c.language > 0 && c.language != c.destination) {
      EXPECT_EQ(DestinationCommandToLanguage(c.destination), c.language);
    }
  }
  // A language id given where a command is expected comes back unchanged.
  EXPECT_EQ(DestinationCommandToLanguage(32771), 32771);
}

// Keys match element names exactly, case included; the label keeps its blanks and joins the text
// on both sides of a child element, as texteaide shows.
TEST(Vocabulary, Lookup) {
  platform::xml::DomDocument vocabulary;
  ASSERT_TRUE(platform::xml::CreateDomDocument(&vocabulary));
  ASSERT_TRUE(vocabulary.loadXML(
      u"<vocabulaire><aide><FR> Aide </FR><CN>\u5e2e\u52a9</CN></aide><beijing><FR>P\u00e9kin</FR></beijing>"
      u"<texteaide><FR>a<b/>b</FR></texteaide></vocabulaire>"));
  struct Case {
    int language;
    std::u16string key;
    bool found;
    std::u16string label;
  } cases[] = {
      {ID_LANG_FR, u"aide", true, u" Aide "},
      {ID_LANG_CN, u"aide", true, u"\u5e2e\u52a9"},
      {ID_LANG_IT, u"aide", false, u""},
      {ID_LANG_FR, u"Aide", false, u""},
      {ID_LANG_FR, u"beijing", true, u"P\u00e9kin"},
      {ID_LANG_FR, u"texteaide", true, u"ab"},
      {ID_LANG_RESERVED, u"aide", false, u""},
      {12345, u"aide", false, u""},
      {ID_LANG_FR, u"absent", false, u""},
      // Keys come from content: anything but an element name finds nothing.
      {ID_LANG_FR, u"a b", false, u""},
      {ID_LANG_FR, u"x[", false, u""},
      {ID_LANG_FR, u"", false, u""},
      {ID_LANG_FR, u"aide/..", false, u""},
      {ID_LANG_FR, u"*", false, u""},
      {ID_LANG_FR, u"aide | //aide", false, u""},
  };
  for (const Case& c : cases) {
    // The label starts as stale so that a miss is seen to clear it to empty rather than leave the
    // old value.
    std::u16string label = u"stale";
    EXPECT_EQ(LookupVocabulary(vocabulary, c.language, c.key, label), c.found)
        << std::string(c.key.begin(), c.key.end());
    EXPECT_EQ(label, c.label) << std::string(c.key.begin(), c.key.end());
  }
}

// Lookups go through an index: a vocabulary of 20,000 keys looked up 100,000 times
// (minutes when every lookup walks the document), and a document loaded again is indexed
// again.
TEST(Vocabulary, LookupsDoNotWalkTheVocabulary) {
  constexpr int kKeys = 20000;
  std::u16string text = u"<vocabulaire>";
  for (int i = 0; i < kKeys; ++i) {
    const std::u16string key = u"k" + platform::ToText(i);
    text += u"<" + key + u"><FR>f" + platform::ToText(i) + u"</FR><CN>c</CN></" + key + u">";
  }
  // A second k7 after the run: its FR label loses to the first k7, but its IT label is found
  // because the first k7 has no IT child.
  text += u"<k7><FR>second</FR><IT>i</IT></k7></vocabulaire>";
  platform::xml::DomDocument vocabulary;
  ASSERT_TRUE(platform::xml::CreateDomDocument(&vocabulary));
  ASSERT_TRUE(vocabulary.loadXML(text));
  std::u16string label;
  int found = 0;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < kKeys; ++i)
      found += LookupVocabulary(vocabulary, ID_LANG_FR, u"k" + platform::ToText(i), label);
  }
  // Each true adds 1: five rounds of 20,000 keys give 100,000.
  EXPECT_EQ(found, 5 * kKeys);
  ASSERT_TRUE(LookupVocabulary(vocabulary, ID_LANG_FR, u"k7", label));
  EXPECT_EQ(label, u"f7");  // the first in document order
  ASSERT_TRUE(LookupVocabulary(vocabulary, ID_LANG_IT, u"k7", label));
  EXPECT_EQ(label, u"i");

  // Loading new text into the same document object must drop the old index: k7 now reads new and
  // k8 is gone.
  ASSERT_TRUE(vocabulary.loadXML(u"<vocabulaire><k7><FR>new</FR></k7></vocabulaire>"));
  ASSERT_TRUE(LookupVocabulary(vocabulary, ID_LANG_FR, u"k7", label));
  EXPECT_EQ(label, u"new");
  EXPECT_FALSE(LookupVocabulary(vocabulary, ID_LANG_FR, u"k8", label));
}

// Blanks around names are trimmed. A short list repeats its last name into the remaining slots, a
// long one drops every name past the seventh, and an empty label leaves all seven slots empty.
TEST(Vocabulary, NameLists) {
  using Seven = std::array<std::u16string, 7>;
  struct Case {
    std::u16string label;
    Seven names;
  } cases[] = {
      {u"dimanche, lundi,mardi , mercredi,jeudi,vendredi,samedi",
       {u"dimanche", u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi"}},
      {u"a,b", {u"a", u"b", u"b", u"b", u"b", u"b", u"b"}},
      {u"1,2,3,4,5,6,7,8,9", {u"1", u"2", u"3", u"4", u"5", u"6", u"7"}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    Seven names;
    SplitNameList(c.label, names.data(), names.size());
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
