/*
 * Checks the message text ShowError builds from a format, an argument and a reason. %s takes the
 * argument once, later %s stay as written, %% gives %, and a lone % at the end stays. A null
 * argument leaves %s untouched. A reason above 0 adds a line "(Raison n)", while 0 or -1 add none.
 * Caption and flags are the same in every case.
 */
#include "device/app/show_error.h"

#include <gtest/gtest.h>

#include "tests/support/app_fixture.h"

namespace {

using ShowErrorTest = AppTest;

TEST_F(ShowErrorTest, Table) {
  struct Case {
    const char16_t* format;
    const char16_t* argument;
    int reason;
    std::u16string text;
  } cases[] = {
      {u"Fichier absent ou incomplet %s", u"vocabulaire.inc", 0, u"Fichier absent ou incomplet vocabulaire.inc"},
      {u"No Files available !", nullptr, 0, u"No Files available !"},
      {u"Impossible de charger l'interface %s.", u"beijing.klm", 2,
       u"Impossible de charger l'interface beijing.klm.\n(Raison 2)"},
      {u"Texte", nullptr, 5, u"Texte\n(Raison 5)"},
      {u"garde %s", nullptr, 1, u"garde %s\n(Raison 1)"},
      {u"100%% %s", u"a", -1, u"100% a"},
      {u"%s et %s", u"a", 0, u"a et %s"},
      {u"fin %", u"a", 0, u"fin %"},
  };
  for (const Case& c : cases) {
    ForgetShown();
    ShowError(c.format, c.argument, c.reason);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, c.text);
    EXPECT_EQ(shown()[0].caption, kApplicationTitle);
    EXPECT_EQ(shown()[0].flags, platform::MB_OK);
  }
}

}  // namespace
