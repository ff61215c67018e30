/*
 * Tests the settings kept under kSettingsKey in the current user's registry. It covers text and
 * integer values written and read back, the defaults on a device with no key, the rates and
 * languages read at startup, and the stop-icon messages when a write fails. The tests expect each
 * to start without the key; KeyExists shows whether a write has made it.
 */
#include "device/app/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "device/app/kalimo_app.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/core/sqlite_db.h"
#include "platform/core/text.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace platform;

using Settings = AppTest;

// Any failure to open for reading counts as absent.
bool KeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The messages of a failed text write then a failed integer write, with the stop icon.
void ExpectTextThenIntegerFailure(const std::vector<ShownMessage>& shown) {
  // The text write fails with reason 3 and the integer write with reason 4, in that order.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, u"Registering impossible (reason 3)");
  EXPECT_EQ(shown[1].text, u"Registering impossible (reason 4)");
  for (const ShownMessage& m : shown) EXPECT_EQ(m.flags, MB_OK | MB_ICONSTOP);
}

TEST_F(Settings, FreshDeviceGivesEveryDefault) {
  CKalimoApp app;
  // Zeroed so that the expected values can only come from ReadStartupSettings' defaults.
  g_nOrigin = g_nDestination = 0;
  app.ReadStartupSettings();
  EXPECT_EQ(g_nOrigin, 32771);
  EXPECT_EQ(g_nDestination, 32776);
  EXPECT_DOUBLE_EQ(app.m_dEuro, 10.0);
  EXPECT_DOUBLE_EQ(app.m_dEuro2, 1.25);
  EXPECT_DOUBLE_EQ(app.m_dDollar, 8.0);
  EXPECT_EQ(app.m_strDocExt, u".klm");
  EXPECT_EQ(ReadSettingInt(u"afficherdemarrage", 1), 1);
  EXPECT_EQ(ReadSettingString(u"Fichier", u""), u"");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ReadSettingString(u"Recherche" + ToText(i), u""), u"");
  // Reading defaults writes nothing, so the key is still absent.
  EXPECT_FALSE(KeyExists());
  EXPECT_TRUE(shown().empty());
}

TEST_F(Settings, TextValues) {
  const std::u16string thirtyTwo(32, u'x');
  struct Case {
    std::u16string stored, read;
  } cases[] = {
      {u"beijing.klm   ", u"beijing.klm"},
      {u"  beijing.klm", u"  beijing.klm"},
      {thirtyTwo, thirtyTwo},
      {thirtyTwo + u"y", u"default"},
      {u"   ", u"default"},
      {u"", u"default"},
      {u"P\u00e9kin \u5317\u4eac", u"P\u00e9kin \u5317\u4eac"},
  };
  // Trailing spaces are trimmed and leading ones kept. 32 characters is the longest value read
  // back; 33, all spaces or empty give the default.
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteSettingString(u"Fichier", c.stored));
    EXPECT_EQ(ReadSettingString(u"Fichier", u"default"), c.read);
  }
}

TEST_F(Settings, IntegerValues) {
  struct Case {
    int stored, read;
  } cases[] = {{-1, 77}, {0, 0}, {32775, 32775}, {-2, -2}};
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteSettingInt(u"Origine", c.stored));
    EXPECT_EQ(ReadSettingInt(u"Origine", 77), c.read);
  }
  EXPECT_EQ(ReadSettingInt(u"absent", 5), 5);
  ASSERT_TRUE(WriteSettingString(u"texte", u"abc"));
  EXPECT_EQ(ReadSettingInt(u"texte", 5), 5);  // longer than 4 bytes: not read
  // A number is no text, even when its bytes would spell one ("AA").
  ASSERT_TRUE(WriteSettingInt(u"nombre", 0x00410041));
  EXPECT_EQ(ReadSettingString(u"nombre", u"default"), u"default");
}

TEST_F(Settings, StoredTypesAndSizes) {
  ASSERT_FALSE(KeyExists());
  ASSERT_TRUE(WriteSettingInt(u"Origine", 32773));  // creates the key and the value at once
  ASSERT_TRUE(KeyExists());
  ASSERT_TRUE(WriteSettingString(u"Fichier", u"beijing.klm"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  struct Case {
    const char16_t* name;
    uint32_t type, size;
  } cases[] = {{u"Origine", REG_DWORD, 4}, {u"Fichier", REG_SZ, 24}};
  for (const Case& c : cases) {
    uint32_t type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, c.name, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
  }
  RegCloseKey(key);
  EXPECT_EQ(ReadSettingInt(u"Origine", 0), 32773);
}

TEST_F(Settings, StartupReadsRatesAndLanguages) {
  WriteSettingString(u"Euro", u"9.125");
  WriteSettingString(u"Euro2", u"abc");
  WriteSettingInt(u"Origine", 32772);
  WriteSettingInt(u"Destination", 32775);
  CKalimoApp app;
  app.ReadStartupSettings();
  EXPECT_DOUBLE_EQ(app.m_dEuro, 9.125);
  EXPECT_DOUBLE_EQ(app.m_dEuro2, 1.25);  // not a number: the default, 10 ¥ / 8 ¥
  EXPECT_DOUBLE_EQ(app.m_dDollar, 8.0);
  EXPECT_EQ(g_nOrigin, 32772);
  EXPECT_EQ(g_nDestination, 32775);
}

// Rates are read as the C library reads numbers; a rate that no division may use (0,
// negative, not a number, infinite) takes its default, the others keep theirs.
TEST_F(Settings, RatesReadAsStrtodAndOnlyUsableOnesKept) {
  struct Case {
    const char16_t* text;
    double euro;
  } cases[] = {
      {u"+2.5", 2.5},    {u"  7.5", 7.5}, {u"12.5 yuans", 12.5}, {u"0x10", 16.0}, {u"1e2", 100.0},
      {u"1e400", 10.0},  {u"inf", 10.0},  {u"nan", 10.0},        {u"0", 10.0},    {u"-3", 10.0},
      {u"1e-400", 10.0}, {u"abc", 10.0},  {u"0.000", 10.0},      {u"7,5", 7.5},  // a decimal comma is a point
  };
  for (const Case& c : cases) {
    WriteSettingString(u"Euro", c.text);
    // Dollar is rewritten each time and Euro2 never, so a bad Euro is shown to leave the other two
    // rates alone.
    WriteSettingString(u"Dollar", u"9");
    CKalimoApp app;
    app.ReadStartupSettings();
    EXPECT_DOUBLE_EQ(app.m_dEuro, c.euro) << Utf16ToUtf8(c.text);
    EXPECT_DOUBLE_EQ(app.m_dEuro2, 1.25);
    EXPECT_DOUBLE_EQ(app.m_dDollar, 9.0);
  }
}

TEST_F(Settings, WithoutARegistryWritesFailWithAMessage) {
  // Mounting the scratch folder as the device leaves no registry, so both writes fail and both
  // reads fall back to their defaults.
  ASSERT_TRUE(MountHostFolder(scratch(), nullptr));
  EXPECT_FALSE(WriteSettingString(u"Fichier", u"beijing.klm"));
  EXPECT_FALSE(WriteSettingInt(u"Origine", 32772));
  ExpectTextThenIntegerFailure(shown());
  EXPECT_EQ(ReadSettingString(u"Fichier", u"none"), u"none");
  EXPECT_EQ(ReadSettingInt(u"Origine", 3), 3);
}

// A value the registry refuses to set is reported as a key that cannot be opened is, and
// the old value stays.
TEST_F(Settings, AValueThatCannotBeSetIsReportedAndTheOldOneStays) {
  ASSERT_TRUE(WriteSettingString(u"Fichier", u"beijing.klm"));
  ASSERT_TRUE(WriteSettingInt(u"Origine", 32772));
  {
    std::string error;
    const auto db = SqliteDatabase::Open(scratch() / "image" / "registry.db", false, &error);
    ASSERT_TRUE(db) << error;
    // The trigger aborts every update of reg_values, so rewriting an existing value fails. The
    // block ends the database handle's life before the app writes.
    ASSERT_TRUE(db->Execute("CREATE TRIGGER refuse BEFORE UPDATE ON reg_values BEGIN SELECT RAISE(ABORT, 'no'); END"));
  }
  EXPECT_FALSE(WriteSettingString(u"Fichier", u"paris.klm"));
  EXPECT_FALSE(WriteSettingInt(u"Origine", 32773));
  ExpectTextThenIntegerFailure(shown());
  // Both values are the ones written before the trigger.
  EXPECT_EQ(ReadSettingString(u"Fichier", u""), u"beijing.klm");
  EXPECT_EQ(ReadSettingInt(u"Origine", 0), 32772);
}

}  // namespace
