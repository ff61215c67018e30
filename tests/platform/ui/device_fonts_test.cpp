// The handheld's fonts folder. A program of its own: once loaded, the folder's files serve
// their faces for the rest of the process, which other tests must not draw with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFontDatabase>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/ui/fonts.h"
#include "platform/ui/gdi.h"

using namespace platform::ui;

namespace {

// The fonts of the image's fonts folder serve their faces before the PC's: installing the
// Chinese font (mssong.ttf) changes what "MS Song" draws with. A file that serves a face is
// read only when a font of that face is first used, and a font made before then draws with
// it too; any other font file is loaded at once, and hidden files and other files are left.
TEST(DeviceFonts, TheImagesFontsServeTheirFacesFromTheirFirstUse) {
  const std::filesystem::path chinese = "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf";
  const std::filesystem::path other = "/usr/share/wine/fonts/ms_sans_serif.ttf";  // in no font folder
  const std::filesystem::path symbols = "/usr/share/wine/fonts/marlett.ttf";        // nor this one
  for (const auto& file : {chinese, other, symbols})
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " missing";
  CFont before;
  ASSERT_TRUE(before.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, CHINESEBIG5_CHARSET, 0, 0, 0, 0, u"MS Song"));
  EXPECT_EQ(before.ResolvedFamily(), u"AR PL UMing CN");
  CFont symbolsBefore;  // a face of no installed family is drawn with Tahoma
  ASSERT_TRUE(symbolsBefore.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Marlett"));
  EXPECT_EQ(symbolsBefore.ResolvedFamily(), u"Tahoma");
  const auto folder = std::filesystem::temp_directory_path() / ("kalimo-fonts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const auto& [from, to] : {std::pair{chinese, "mssong.ttf"}, std::pair{other, "arial.ttf"},
                                 std::pair{symbols, "SYMBOLS.TTF"}, std::pair{other, ".hidden.ttf"},
                                 std::pair{other, "arial.ttf.txt"}})
    std::filesystem::copy_file(from, folder / to, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(LoadFontsFromFolder(folder.string()), 3);
  EXPECT_TRUE(QFontDatabase::hasFamily("Marlett"));
  CFont symbolsAfter;  // the family the folder brought is known at once
  ASSERT_TRUE(symbolsAfter.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Marlett"));
  EXPECT_EQ(symbolsAfter.ResolvedFamily(), u"Marlett");
  CFont arial, song;
  ASSERT_TRUE(arial.CreateFont(24, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Arial"));
  ASSERT_TRUE(song.CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, CHINESEBIG5_CHARSET, 0, 0, 0, 0, u"MS Song"));
  EXPECT_FALSE(QFontDatabase::hasFamily("MS Sans Serif")) << "arial.ttf was read before a font of its face was used";
  CDC dc;
  dc.SelectObject(&arial);
  dc.GetTextHeight();
  EXPECT_TRUE(QFontDatabase::hasFamily("MS Sans Serif"));
  EXPECT_EQ(arial.ResolvedFamily(), u"MS Sans Serif");
  dc.SelectObject(&song);
  EXPECT_NEAR(dc.GetTextHeight(), 14, 1);
  EXPECT_EQ(song.ResolvedFamily(), u"AR PL SungtiL GB");
  CFont after;
  ASSERT_TRUE(after.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, CHINESEBIG5_CHARSET, 0, 0, 0, 0, u"MS Song"));
  EXPECT_EQ(after.ResolvedFamily(), u"AR PL SungtiL GB");
  EXPECT_EQ(before.ResolvedFamily(), u"AR PL UMing CN");
  std::filesystem::remove_all(folder);
}

}  // namespace
