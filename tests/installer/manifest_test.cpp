// The manifest rows, the macros, the sizes and the selection; the catalogue and the
// command line.
#include "installer/manifest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "installer/command_line.h"
#include "installer/setup_text.h"
#include "platform/core/text.h"
#include "tests/support/device_fixture.h"

namespace {

// Serves rows from a fixed table by id. An id that is not in the map answers false, and
// ParseManifest takes that as the end of the rows, as the gap case below shows.
StringLoader Rows(std::map<unsigned, std::u16string> rows) {
  return [rows = std::move(rows)](unsigned id, std::u16string* text) {
    auto it = rows.find(id);
    if (it == rows.end()) return false;
    *text = it->second;
    return true;
  };
}

// Parses with the host folder "/src/", so each expected source is "/src/" plus the row's source
// with its backslashes turned to '/'. No source file has to exist for parsing.
std::vector<InstallEntry> Parse(std::map<unsigned, std::u16string> rows) {
  std::vector<InstallEntry> entries;
  ParseManifest(Rows(std::move(rows)), u"/src/", &entries);
  return entries;
}

TEST(SetupManifest, ShippedRowsGiveTheProgramFirstAndTheChineseVoiceLast) {
  const auto& rows = ShippedManifestRows();
  std::map<unsigned, std::u16string> table;
  // Places the shipped rows at consecutive ids from 143, the first id that every table in these
  // tests uses.
  for (size_t i = 0; i < rows.size(); ++i) table[unsigned(143 + i)] = rows[i];
  EXPECT_EQ(rows.size(), 46u);  // ids 143 to 188, "$" last
  auto entries = Parse(table);
  // The "$" terminator makes no entry, so 46 rows give 45 entries.
  ASSERT_EQ(entries.size(), 45u);
  EXPECT_EQ(entries.front().m_strTarget, u"%CE1%\\kalimo.exe");
  EXPECT_EQ(entries.back().m_strSource, u"/src/beijing/CNBeijing.mp3");
  std::map<int, int> kinds;
  for (const auto& e : entries) ++kinds[e.m_nKind];
  // Kind counts are 39 of kind 0, one of kind 1 and five of kind 2, which add up to the 45
  // entries.
  EXPECT_EQ(kinds, (std::map<int, int>{{0, 39}, {1, 1}, {2, 5}}));
  // The source's folder part follows the host's '/'. The target keeps the row's backslashes and
  // gains the source's file name.
  EXPECT_EQ(entries[3].m_strSource, u"/src/beijing/Beijing.klm");
  EXPECT_EQ(entries[3].m_strTarget, u"\\Kalimo\\Beijing\\Beijing.klm");
}

TEST(SetupManifest, RowsEndAtTheTerminatorOrAtAGap) {
  // A "$" row ends the table even with a row after it. A missing id 144 ends it the same way, and
  // an empty table gives no entries.
  EXPECT_EQ(Parse({{143, u"a, 0, \\A"}, {144, u"$"}, {145, u"b, 0, \\B"}}).size(), 1u);
  EXPECT_EQ(Parse({{143, u"a, 0, \\A"}, {145, u"b, 0, \\B"}}).size(), 1u);
  EXPECT_TRUE(Parse({}).empty());
}

TEST(SetupManifest, FieldsAreTrimmedAndOddRowsStillMakeEntries) {
  // Row cases: fields lose surrounding blanks and tabs, and the target takes everything after the
  // second comma, commas included. A row with no comma has only a source and lands under "\", and
  // a kind that is not a number counts as 0.
  struct Case {
    std::u16string row, source, target;
    int kind;
  } cases[] = {
      {u"x.inc, 2,   \\Kalimo  ", u"/src/x.inc", u"\\Kalimo\\x.inc", 2},
      {u" dir\\y.inc ,\t1, \\A, with comma", u"/src/dir/y.inc", u"\\A, with comma\\y.inc", 1},
      {u"nocomma.txt", u"/src/nocomma.txt", u"\\nocomma.txt", 0},
      {u"z.txt, none, \\Z", u"/src/z.txt", u"\\Z\\z.txt", 0},
  };
  for (const Case& c : cases) {
    auto entries = Parse({{143, c.row}});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_strSource, c.source);
    EXPECT_EQ(entries[0].m_strTarget, c.target);
    EXPECT_EQ(entries[0].m_nKind, c.kind);
    // Parsing never selects an entry; PrepareSelection does that later.
    EXPECT_FALSE(entries[0].m_bSelected);
  }
}

TEST(SetupManifest, MacrosExpandInOrder) {
  DeviceFolders f{u"\\Program Files", u"\\Windows\\Start Menu\\Programs", u"\\Windows\\Fonts"};
  EXPECT_EQ(ExpandDeviceMacros(u"%CE1%\\kalimo.exe", f), u"\\Windows\\Start Menu\\Programs\\kalimo.exe");
  EXPECT_EQ(ExpandDeviceMacros(u"%CE15%\\mssong.ttf", f), u"\\Windows\\Fonts\\mssong.ttf");
  // %CE0% also swaps the extension for .lnk, so "k.xyz" becomes "k.lnk" under program files. A
  // target with no macro is left whole, extension included.
  EXPECT_EQ(ExpandDeviceMacros(u"%CE0%\\k.xyz", f), u"\\Program Files\\k.lnk");
  EXPECT_EQ(ExpandDeviceMacros(u"\\Kalimo\\k.xyz", f), u"\\Kalimo\\k.xyz");
}

TEST(SetupManifest, SizesNeededMemoryAndSelection) {
  ScratchFolder temp;
  auto make = [&](const char* name, size_t size) { std::ofstream(temp.path() / name) << std::string(size, 'x'); };
  make("prog.exe", 1000);
  make("font.ttf", 200);
  make("fr.mp3", 30);
  make("cn.mp3", 40);
  std::vector<InstallEntry> entries;
  // Rows by kind: the program and a missing file of kind 0, the font of kind 1, and three voices
  // of kind 2, of which us.mp3 has no source file.
  ParseManifest(Rows({{143, u"prog.exe, 0, %CE1%"},
                      {144, u"missing.inc, 0, \\Kalimo"},
                      {145, u"font.ttf, 1, %CE15%"},
                      {146, u"fr.mp3, 2, \\Kalimo\\Beijing"},
                      {147, u"us.mp3, 2, \\Kalimo\\Beijing"},
                      {148, u"cn.mp3, 2, \\Kalimo\\Beijing"}}),
                platform::Utf8ToUtf16(temp.path().string() + "/"), &entries);
  std::vector<std::u16string> missing;
  SourceSizes sizes = MeasureSources(&entries, [&](const std::u16string& s, int message) {
    EXPECT_EQ(message, MSG_IS_MISSING);
    missing.push_back(s);
  });
  // Only kind-0 sources count in the base: 1000 for prog.exe and nothing for the missing one. Each
  // kind-1 or kind-2 row takes the next optional slot in row order. The font is therefore slot 0
  // and the voices slots 1 to 3, with the missing voice at 0 bytes.
  EXPECT_EQ(sizes.base, 1000u);
  EXPECT_EQ(sizes.optionalCount, 4u);
  EXPECT_EQ((std::vector<uint64_t>(sizes.optional.begin(), sizes.optional.begin() + 4)),
            (std::vector<uint64_t>{200, 30, 0, 40}));
  ASSERT_EQ(missing.size(), 1u);  // a missing voice is no error
  // The report names the source by its full path, which ends in the missing file's name.
  EXPECT_NE(missing[0].find(u"missing.inc"), std::u16string::npos);

  std::array<bool, kOptionSlots> checked{};
  // Store 0 is main memory; with nothing ticked only the base is needed.
  EXPECT_EQ(NeededMemory(sizes, checked, 0), 1000u);
  checked[1] = checked[3] = true;  // French and the third voice, on a card: no main memory
  EXPECT_EQ(NeededMemory(sizes, checked, 1), 1000u);
  // With store 0 the two ticked voices add 30 + 40 to the base, giving 1070.
  EXPECT_EQ(NeededMemory(sizes, checked, 0), 1070u);
  checked[0] = true;
  // The font counts against main memory even when the store is a card: 1000 + 200, while the
  // voices' 70 bytes go to the card.
  EXPECT_EQ(NeededMemory(sizes, checked, 1), 1200u);

  DeviceFolders f{u"\\Program Files", u"\\Menu", u"\\Fonts"};
  // The store name goes before each optional voice's path. The program and the font take the
  // expanded macro folders instead.
  PrepareSelection(&entries, checked, u"Storage Card", f);
  std::vector<bool> selected;
  for (const auto& e : entries) selected.push_back(e.m_bSelected);
  // Kind-0 entries are selected whether or not their source exists. Each optional entry follows
  // its slot in checked, so us.mp3 in slot 2 is left out.
  EXPECT_EQ(selected, (std::vector<bool>{true, true, true, true, false, true}));
  EXPECT_EQ(entries[0].m_strDevicePath, u"\\Menu\\prog.exe");
  EXPECT_EQ(entries[2].m_strDevicePath, u"\\Fonts\\font.ttf");
  // The store name is joined as passed in, with no leading backslash.
  EXPECT_EQ(entries[3].m_strDevicePath, u"Storage Card\\Kalimo\\Beijing\\fr.mp3");
}

// Only regular files are sources: a link (whatever it leads to), a FIFO or a folder is
// reported as such, and costs nothing; a missing one is reported as missing. A source
// folder whose name holds a backslash is read as it is named.
TEST(SetupManifest, SourcesThatAreNoRegularFilesAreReportedAsSuch) {
  ScratchFolder temp;
  // The payload folder's name holds a backslash, which the host path keeps as part of the name.
  const std::filesystem::path folder = temp.path() / "pay\\load";
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / "plain.inc") << "plain";
  std::ofstream(temp.path() / "secret") << "outside the payload";
  // A link to a regular file outside the payload is still refused as a link.
  std::filesystem::create_symlink(temp.path() / "secret", folder / "link.inc");
  ASSERT_EQ(::mkfifo((folder / "fifo.inc").c_str(), 0600), 0);
  std::vector<InstallEntry> entries;
  ParseManifest(Rows({{143, u"plain.inc, 0, \\Kalimo"},
                      {144, u"link.inc, 0, \\Kalimo"},
                      {145, u"fifo.inc, 0, \\Kalimo"},
                      {146, u"sub, 0, \\Kalimo"},
                      {147, u"gone.inc, 0, \\Kalimo"},
                      {148, u"link.inc, 2, \\Kalimo"}}),
                platform::Utf8ToUtf16(folder.string() + "/"), &entries);
  std::vector<std::string> reported;
  SourceSizes sizes = MeasureSources(&entries, [&](const std::u16string& source, int message) {
    // Each report joins the file's name and the English message text.
    reported.push_back(std::filesystem::path(platform::Utf16ToUtf8(source)).filename().string() +
                       platform::Utf16ToUtf8(SetupText(message, kLanguageEnglish)));
  });
  // The link is reported once for each row that names it, whatever the row's kind.
  EXPECT_EQ(reported, (std::vector<std::string>{"link.inc is not a regular file!", "fifo.inc is not a regular file!",
                                                "sub is not a regular file!", "gone.inc is missing!",
                                                "link.inc is not a regular file!"}));
  // Only plain.inc's 5 bytes count. The kind-2 row naming the link costs nothing in its slot.
  EXPECT_EQ(sizes.base, 5u);
  EXPECT_EQ(sizes.optional[0], 0u);
}

// A default install speaks: the font and the destination's voice are ticked when they fit,
// the voice going to a storage card when main memory cannot hold it.
TEST(SetupManifest, DefaultOptionsTickTheFontAndTheDestinationVoiceWhereTheyFit) {
  SourceSizes sizes;
  sizes.base = 1000;
  sizes.optional = {200, 30, 30, 30, 30, 400};  // font, then FR US IT SP CN voices
  // Each case gives the free main memory, the number of cards, the expected ticks and the expected
  // store (0 for main memory, 1 for a card).
  struct Case {
    uint64_t free;
    size_t cards;
    bool font, voice;
    int store;
  } cases[] = {
      {10000, 0, true, true, 0},  // everything in main memory
      {1500, 1, true, true, 1},   // the voice goes to the card
      {1500, 0, true, false, 0},  // no card: the voice is left out
      {1100, 1, false, true, 1},  // the font does not fit, the voice still goes to the card
      {900, 0, false, false, 0},  // not even the program fits: nothing is ticked
  };
  // With 1500 free, the program and font take 1200 and the voice does not fit beside them, so it
  // goes to a card if there is one. With 1100 free, the font's 1200 does not fit. With 900 free,
  // not even the program's 1000 fits.
  for (const Case& c : cases) {
    const DefaultChoice choice = DefaultOptions(sizes, c.free, c.cards);
    EXPECT_EQ(choice.checked[kFontOption], c.font) << c.free;
    EXPECT_EQ(choice.checked[kDestinationVoiceOption], c.voice) << c.free;
    EXPECT_EQ(choice.store, c.store) << c.free;
    // Voices between the font and the destination's voice are never ticked by default.
    for (size_t n = 1; n < kDestinationVoiceOption; ++n) EXPECT_FALSE(choice.checked[n]) << n;
    // Needed memory never passes the free memory, except that the base alone may. With 900 free
    // the bound is 1000.
    EXPECT_LE(NeededMemory(sizes, choice.checked, choice.store), std::max<uint64_t>(c.free, sizes.base));
  }
  sizes.optional = {0, 30, 30, 30, 30, 0};  // a payload without font and Chinese voice
  // A slot of size 0 is never ticked, even with room and a card, so this payload gets nothing by
  // default.
  EXPECT_EQ(DefaultOptions(sizes, 10000, 1).checked, (std::array<bool, kOptionSlots>{}));
}

TEST(SetupManifest, SourcesOf4GBAndMoreKeepTheirFullSize) {
  ScratchFolder temp;
  const auto big = temp.path() / "big.mp3";
  int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  const off_t size = (off_t(1) << 32) + 5;  // sparse: no disk space used
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
  std::vector<InstallEntry> entries;
  ParseManifest(Rows({{143, u"big.mp3, 2, \\Kalimo"}}), platform::Utf8ToUtf16(temp.path().string() + "/"), &entries);
  SourceSizes sizes = MeasureSources(&entries, nullptr);
  // Both the entry's size and its slot hold all 2^32 + 5 bytes, with nothing cut to 32 bits.
  EXPECT_EQ(entries[0].m_dwSize, uint64_t(size));
  EXPECT_EQ(sizes.optional[0], uint64_t(size));
  std::array<bool, kOptionSlots> checked{};
  checked[1] = true;  // the voice is slot 1 only when a font row comes first; here slot 0
  checked[0] = true;
  // No kind-0 row gives a base of 0, and slot 1 has no size, so store 0 needs exactly the big
  // voice.
  EXPECT_EQ(NeededMemory(sizes, checked, 0), uint64_t(size));
  // 2^32 + 5 bytes divided by 1,048,576 gives 4096.0 at one decimal; the extra 5 bytes do not
  // show.
  EXPECT_EQ(FormatMegabytes(uint64_t(size), kLanguageEnglish), u"4096.0 Mb");
}

// The locale settings in the order the C library and the window system read them.
TEST(SetupCatalogue, UserLanguageFollowsTheLocaleSettingsInTheirOrder) {
  const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  // Saves each variable and whether it was set, so the end of the test can put the environment
  // back as it found it.
  std::string saved[4];
  bool had[4];
  for (int i = 0; i < 4; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    if (value) saved[i] = value;
  }
  struct Case {
    const char* values[4];  // LC_ALL, LC_MESSAGES, LANG, LANGUAGE ("": unset)
    int language;
  } cases[] = {
      {{"", "", "fr_FR.UTF-8", ""}, kLanguageFrench},
      {{"zh_CN.UTF-8", "", "fr_FR.UTF-8", ""}, kLanguageChinese},  // LC_ALL first
      {{"", "zh_CN", "fr_FR", ""}, kLanguageChinese},              // then LC_MESSAGES
      {{"", "", "en_US.UTF-8", "fr:en"}, kLanguageFrench},         // LANGUAGE's first preference
      {{"", "", "C", "fr"}, kLanguageEnglish},                     // but not over the C locale
      {{"", "", "", ""}, kLanguageEnglish},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      // An empty string in a case means the variable is unset, not set to empty.
      if (*c.values[i])
        ::setenv(names[i], c.values[i], 1);
      else
        ::unsetenv(names[i]);
    }
    EXPECT_EQ(UserLanguage(), c.language)
        << c.values[0] << "|" << c.values[1] << "|" << c.values[2] << "|" << c.values[3];
  }
  // Restores or removes each variable, so later tests in the same process see the environment they
  // started with.
  for (int i = 0; i < 4; ++i) {
    if (had[i])
      ::setenv(names[i], saved[i].c_str(), 1);
    else
      ::unsetenv(names[i]);
  }
}

TEST(SetupCatalogue, FortyFiveMessagesInThreeLanguages) {
  EXPECT_EQ(int(kSetupMessageCount), 45);
  EXPECT_EQ(std::u16string(SetupText(MSG_INSTALLED, kLanguageEnglish)), u"Kalimo is now installed.");
  EXPECT_EQ(std::u16string(SetupText(MSG_INSTALLED, kLanguageFrench)), u"Kalimo est maintenant installé.");
  EXPECT_EQ(std::u16string(SetupText(MSG_UNIT_MB, kLanguageChinese)), u"Mb");
  EXPECT_EQ(std::u16string(SetupText(MSG_DELETING_FILES, kLanguageChinese)), u"正在删除文件...");
  EXPECT_EQ(std::u16string(SetupText(MSG_REMOVED, kLanguageEnglish)), u"Kalimo has been removed from the PocketPC.");
  // MSG_EMPTY is the one message whose text is empty in every language; every other message must
  // have text.
  for (int l = 0; l < kLanguageCount; ++l) {
    EXPECT_EQ(std::u16string(SetupText(MSG_EMPTY, l)), u"");
    for (int n = 0; n < kSetupMessageCount; ++n) {
      if (n != MSG_EMPTY) {
        EXPECT_NE(std::u16string(SetupText(n, l)), u"") << n << " " << l;
      }
    }
  }
  // Only the language code counts, whatever the region, encoding or modifier: fr gives 0 and zh
  // gives 2. Any other code, C, or an empty locale gives 1, and "french" also gives 1 although it
  // starts with "fr".
  struct Case {
    const char* locale;
    int language;
  } cases[] = {{"fr_FR.UTF-8", 0}, {"fr", 0}, {"zh_CN", 2}, {"zh_TW.UTF-8", 2}, {"en_GB", 1},
               {"de_DE@euro", 1},  {"C", 1},  {"", 1},      {"french", 1}};
  for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
  // The Chinese agreement is the English text, while the French one differs.
  EXPECT_EQ(AgreementText(kLanguageChinese), AgreementText(kLanguageEnglish));
  EXPECT_NE(AgreementText(kLanguageFrench), AgreementText(kLanguageEnglish));
}

// The source folder is a host path: a backslash in it is part of a name.
TEST(SetupCommandLine, SourceFolderEndsWithTheHostsSeparator) {
  // A relative folder stays relative and gains '/'. A folder already ending in '/' gets no second
  // one. An empty folder means the payload directory in the parent of the program's folder, here
  // /opt.
  EXPECT_EQ(SourceFolderFrom(u"payload", u"/opt/bin/kalimo-setup"), u"payload/");
  EXPECT_EQ(SourceFolderFrom(u"/tmp/pay\\load/", u"/opt/bin/kalimo-setup"), u"/tmp/pay\\load/");
  EXPECT_EQ(SourceFolderFrom(u"", u"/opt/bin/kalimo-setup"), u"/opt/" KALIMO_PAYLOAD_DIR "/");
}

TEST(SetupCommandLine, SwitchesTakeTheNextPlainWord) {
  struct Case {
    std::vector<std::u16string> args;
    bool uninstall;
    std::u16string d;
  } cases[] = {
      {{u"/D", u"payload"}, false, u"payload"},
      {{u"-D", u"/home/me/payload", u"/Uninstall"}, true, u"/home/me/payload"},
      {{u"/uninstall"}, false, u""},
      {{u"/Uninstall", u"now", u"/D"}, true, u""},
  };
  // A switch may start with '/' or '-'. Its name matches only with the case as written, since
  // "/uninstall" is not found. /D takes no value when it is the last word.
  for (const Case& c : cases) {
    CSetupCommandLineInfo info;
    info.Parse(c.args);
    EXPECT_EQ(info.HasSwitch(u"Uninstall"), c.uninstall);
    EXPECT_EQ(info.GetSwitchValue(u"D"), c.d);
  }
}

}  // namespace
