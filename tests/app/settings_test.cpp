/*
 * Tests the app's settings store. It covers the defaults read on a device with no settings key,
 * text and integer values written and read back, the registry types and sizes written, the startup
 * fields filled from stored rates and languages, and the messages raised when no registry can be
 * written. Each test expects to start with no settings key. shown() holds the messages raised, and
 * KeyExists opens the key read-only to tell whether a write created it.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "tests/app/app_fixture.h"

namespace {

using namespace platform;

using Settings = AppTest;

bool KeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST_F(Settings, FreshDeviceGivesEveryDefault) {
  CKalimoApp app;
  // Zeroed first, so the checks see values set by ReadStartupSettings rather than values left from
  // before.
  g_nOrigin = g_nDestination = 0;
  app.ReadStartupSettings();
  EXPECT_EQ(g_nOrigin, 32771);
  EXPECT_EQ(g_nDestination, 32776);
  EXPECT_DOUBLE_EQ(app.m_dEuro, 10.0);
  EXPECT_DOUBLE_EQ(app.m_dEuro2, 1.3);
  EXPECT_DOUBLE_EQ(app.m_dDollar, 8.0);
  EXPECT_EQ(app.m_strDocExt, u".klm");
  EXPECT_EQ(ReadSettingInt(u"afficherdemarrage", 1), 1);
  EXPECT_EQ(ReadSettingString(u"Fichier", u""), u"");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ReadSettingString(u"Recherche" + ToText(i), u""), u"");
  // Reading the defaults neither creates the key nor shows a message.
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
  // Trailing blanks are dropped and leading ones kept. Up to 32 units read back; 33 units, an
  // all-blank value or an empty value give the default.
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteSettingString(u"Fichier", c.stored));
    EXPECT_EQ(ReadSettingString(u"Fichier", u"default"), c.read);
  }
}

TEST_F(Settings, IntegerValues) {
  struct Case {
    int stored, read;
  } cases[] = {{-1, 77}, {0, 0}, {32775, 32775}, {-2, -2}};
  // -1 reads as the default 77, while -2 and 0 read back as written.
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
  // A rate that cannot be parsed reads as 0.0, not as its default, while a rate that was never
  // written keeps its default of 8.0.
  EXPECT_DOUBLE_EQ(app.m_dEuro2, 0.0);
  EXPECT_DOUBLE_EQ(app.m_dDollar, 8.0);
  EXPECT_EQ(g_nOrigin, 32772);
  EXPECT_EQ(g_nDestination, 32775);
}

TEST_F(Settings, WithoutARegistryWritesFailWithAMessage) {
  ASSERT_TRUE(MountHostFolder(scratch(), nullptr));
  EXPECT_FALSE(WriteSettingString(u"Fichier", u"beijing.klm"));
  EXPECT_FALSE(WriteSettingInt(u"Origine", 32772));
  // Each failed write shows its own message: the text write gives reason 3 and the integer write
  // reason 4. Reads afterwards fall back to the defaults.
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[0].text, u"Registering impossible (reason 3)");
  EXPECT_EQ(shown()[1].text, u"Registering impossible (reason 4)");
  for (const ShownMessage& m : shown()) EXPECT_EQ(m.flags, MB_OK | MB_ICONSTOP);
  EXPECT_EQ(ReadSettingString(u"Fichier", u"none"), u"none");
  EXPECT_EQ(ReadSettingInt(u"Origine", 3), 3);
}

}  // namespace
