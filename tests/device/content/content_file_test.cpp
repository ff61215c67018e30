/*
 * Tests how ReadContentFile reads top.klm from the \Kalimo folder and replaces each include
 * directive with the named .inc file's text, returning the expanded text as UTF-16 or UTF-8. The
 * fixture writes the files through Put before each read. The returned length is that of the
 * expanded text, or -1 on any failure. When a ContentTrace is passed, it records each problem with
 * the place of the directive that caused it, and maps offsets in the expanded text back to a
 * source file and line. The last tests push reads against the nesting, size and file-length
 * bounds.
 */
#include "device/content/content_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "device/content/content_trace.h"
#include "platform/core/text.h"
#include "tests/device/content/content_folder.h"

namespace {

using Files = std::map<std::string, std::string>;

class ReadContent : public ContentFolderTest {
 protected:
  // Puts the files under \Kalimo and reads top.klm from there.
  int Read(const Files& files, std::u16string& text) {
    for (const auto& [name, plain] : files) Put("Kalimo/" + name, plain);
    // The returned count is in the output's own units; for the "plain" case that is 3 + 1 + 1 + 4
    // = 9 UTF-16 units.
    return ReadContentFile(u"\\Kalimo", u"top.klm", text);
  }
};

TEST_F(ReadContent, ExpansionTable) {
  struct Case {
    const char* name;
    Files files;
    // The text expected from an include name is the name with .inc appended, and the match ignores
    // case; for "pages" without a space before the end, page.inc is the file the test expects to
    // be read.
    std::u16string expected;  // empty with -1 expected
    // The count of UTF-16 units in expected, or -1 for a refused read.
    int length;
  } cases[] = {
      {"plain", {{"top.klm", "<a>\xC3\xA9\xE5\x8C\x97</a>"}}, u"<a>\u00e9\u5317</a>", 9},
      {"empty file", {{"top.klm", ""}}, u"", 0},
      {"byte-order mark", {{"top.klm", "\xEF\xBB\xBF<a/>"}}, u"<a/>", 4},
      {"an include's mark, what follows a zero byte and a sequence cut short are dropped",
       {{"top.klm", "<a><!--include \"z\" --><!--include \"m\" --><!--include \"c\" --></a>"},
        {"z.inc", std::string("\xC3\xA9\0junk", 7)},
        {"m.inc", "\xEF\xBB\xBFm"},
        {"c.inc", "c\xE5\x8C"}},
       u"<a>\u00e9mc</a>",
       10},
      {"quoted name and a space before the end",
       {{"top.klm", "<a><!--include \"pages\" --></a>"}, {"pages.inc", "<p/>"}},
       u"<a><p/></a>",
       11},
      {"no space before the end drops the closing quote's neighbour",
       {{"top.klm", "<a><!--include \"pages\"--></a>"}, {"page.inc", "<q/>"}, {"pages.inc", "<p/>"}},
       u"<a><q/></a>",
       11},
      {"any delimiters, surrounding blanks", {{"top.klm", "<!--include   (x)  -->!"}, {"x.inc", "X"}}, u"X!", 2},
      {"nested includes are expanded first",
       {{"top.klm", "[<!--include \"a\" -->]"}, {"a.inc", "a(<!--include \"b\" -->)"}, {"b.inc", "b"}},
       u"[a(b)]",
       6},
      {"two in a row, the first empty",
       {{"top.klm", "<!--include \"e\" --><!--include \"f\" -->."}, {"e.inc", ""}, {"f.inc", "F"}},
       u"F.",
       2},
      {"exclamation marks before a directive far into the text",
       {{"top.klm",
         "<a>Oui ! Non !! <!-- c --> <!include> <!--includ --> " + std::string(40, 'x') + "<!--include \"f\" -->!"},
        {"f.inc", "F"}},
       u"<a>Oui ! Non !! <!-- c --> <!include> <!--includ --> " + std::u16string(40, u'x') + u"F!",
       95},
      {"the same file twice", {{"top.klm", "<!--include \"f\" -->,<!--include \"f\" -->"}, {"f.inc", "F"}}, u"F,F", 3},
      {"names ignore case", {{"top.klm", "<!--include \"Pages\" -->"}, {"pages.inc", "p"}}, u"p", 1},
      {"a relative path inside the folder",
       {{"top.klm", "<!--include \"sub\\in\" -->"},
        {"sub/in.inc", "<!--include \"leaf\" -->"},
        {"leaf.inc", "top-level leaf"},
        {"sub/leaf.inc", "nested leaf"}},
       u"top-level leaf",
       14},
      {"climbing back down stays inside", {{"top.klm", "<!--include \"sub\\..\\f\" -->"}, {"f.inc", "F"}}, u"F", 1},
      {"empty delimiters", {{"top.klm", "<!--include \"\" -->"}}, u"", -1},
      {"name too short without delimiters", {{"top.klm", "<!--include -->"}}, u"", -1},
      {"no end of directive", {{"top.klm", "<a><!--include \"x\" </a>"}, {"x.inc", "X"}}, u"", -1},
      {"missing include", {{"top.klm", "<a><!--include \"x\" --></a>"}}, u"", -1},
      {"missing include deep down",
       {{"top.klm", "<!--include \"a\" -->"}, {"a.inc", "<!--include \"b\" -->"}},
       u"",
       -1},
      {"a file including itself", {{"top.klm", "<!--include \"a\" -->"}, {"a.inc", "<!--include \"a\" -->"}}, u"", -1},
      {"a cycle through another file",
       {{"top.klm", "<!--include \"a\" -->"}, {"a.inc", "<!--include \"b\" -->"}, {"b.inc", "<!--include \"A\" -->"}},
       u"",
       -1},
      {"parent folder", {{"top.klm", "<!--include \"..\\secret\" -->"}}, u"", -1},
      {"climbing above after a sub-folder", {{"top.klm", "<!--include \"sub\\..\\..\\secret\" -->"}}, u"", -1},
      {"absolute path", {{"top.klm", "<!--include \"\\secret\" -->"}}, u"", -1},
      {"slash path", {{"top.klm", "<!--include \"/secret\" -->"}}, u"", -1},
      {"drive", {{"top.klm", "<!--include \"C:secret\" -->"}}, u"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty \Kalimo folder. secret.inc is written beside that folder, so
    // a path that climbed out would find it; every such case expects -1, never the text "outside".
    TearDown();
    std::filesystem::remove_all(host() / "Kalimo");
    Put("secret.inc", "outside");
    SetUp();
    // A stale starting value shows that the output is replaced rather than appended to, and
    // emptied on failure.
    std::u16string text = u"stale";
    EXPECT_EQ(Read(c.files, text), c.length);
    EXPECT_EQ(text, c.expected);
    // The same characters as UTF-8, the form the program parses.
    std::string utf8 = "stale";
    const std::string expected = platform::Utf16ToUtf8(c.expected);
    // The UTF-8 form returns a byte count, so "plain" gives 3 + 2 + 3 + 4 = 12 where the UTF-16
    // form gave 9.
    EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", utf8), c.length < 0 ? -1 : static_cast<int>(expected.size()));
    EXPECT_EQ(utf8, expected);
  }
}

// A chain top -> f1 -> ... -> fN: nesting up to the bound is read, one more is refused.
TEST_F(ReadContent, NestingBound) {
  // The chain holds depth includes below top.klm: exactly the bound must still read, and one more
  // must fail.
  for (int depth : {kMaxIncludeDepth, kMaxIncludeDepth + 1}) {
    Files files{{"top.klm", "<!--include \"f1\" -->"}};
    for (int i = 1; i < depth; ++i) {
      files["f" + std::to_string(i) + ".inc"] = "<!--include \"f" + std::to_string(i + 1) + "\" -->";
    }
    files["f" + std::to_string(depth) + ".inc"] = "end";
    std::u16string text;
    // 3 is the length of "end", the only text left once every directive is expanded.
    EXPECT_EQ(Read(files, text), depth <= kMaxIncludeDepth ? 3 : -1) << depth;
  }
}

TEST_F(ReadContent, MissingTopFile) {
  std::u16string text = u"stale";
  // The top file's name already has its extension, and no .inc is added to it.
  EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"absent.klm", text), -1);
  EXPECT_TRUE(text.empty());
}

TEST_F(ReadContent, TraceLocatesTextAndProblems) {
  // Newlines place each directive on a known line. a.inc is included twice and includes itself, so
  // each inclusion repeats its two problems.
  Put("Kalimo/top.klm", "<a>\n<!--include \"a\" -->\n<b/>\n<!--include \"gone\" -->\n<!--include \"a\" --><c/>");
  Put("Kalimo/a.inc", "line1\nline2 <!--include \"\" -->\n<!--include \"a\" -->");
  ContentTrace trace;
  std::u16string text;
  EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", text, &trace), -1);
  // The directives that failed stay; the rest is expanded.
  EXPECT_EQ(text,
            u"<a>\nline1\nline2 <!--include \"\" -->\n<!--include \"a\" -->\n<b/>\n<!--include \"gone\" -->\n"
            u"line1\nline2 <!--include \"\" -->\n<!--include \"a\" --><c/>");

  struct Expect {
    ContentProblemKind kind;
    std::u16string name, file;
    size_t line, column;
  } expected[] = {
      {ContentProblemKind::kShortName, u"", u"\\Kalimo\\a.inc", 2, 7},
      {ContentProblemKind::kCycle, u"a.inc", u"\\Kalimo\\a.inc", 3, 1},
      {ContentProblemKind::kMissingFile, u"gone.inc", u"\\Kalimo\\top.klm", 4, 1},
      {ContentProblemKind::kShortName, u"", u"\\Kalimo\\a.inc", 2, 7},
      {ContentProblemKind::kCycle, u"a.inc", u"\\Kalimo\\a.inc", 3, 1},
  };
  // Stops before indexing problems if the count differs. Problems come in the order the expansion
  // meets them, one set for each inclusion of a.inc.
  ASSERT_EQ(trace.problems().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ContentProblem& p = trace.problems()[i];
    EXPECT_EQ(p.kind, expected[i].kind) << i;
    EXPECT_EQ(p.name, expected[i].name) << i;
    EXPECT_EQ(p.where.file, expected[i].file) << i;
    EXPECT_EQ(p.where.line, expected[i].line) << i;
    EXPECT_EQ(p.where.column, expected[i].column) << i;
  }

  struct Where {
    std::u16string_view needle;
    std::u16string file;
    size_t line;
  } places[] = {
      {u"<a>", u"\\Kalimo\\top.klm", 1},  {u"line1", u"\\Kalimo\\a.inc", 1},  {u"line2", u"\\Kalimo\\a.inc", 2},
      {u"<b/>", u"\\Kalimo\\top.klm", 3}, {u"<c/>", u"\\Kalimo\\top.klm", 5},
  };
  for (const Where& w : places) {
    // Locate takes an offset into the expanded text and answers in the coordinates of the file
    // that supplied that character.
    const ContentLocation at = trace.Locate(text.find(w.needle));
    EXPECT_EQ(at.file, w.file);
    EXPECT_EQ(at.line, w.line);
  }
  const ContentLocation second = trace.Locate(text.rfind(u"line2"));
  EXPECT_EQ(second.line, 2u);
  EXPECT_EQ(second.column, 1u);
}

TEST_F(ReadContent, TraceOfAMissingTopFile) {
  ContentTrace trace;
  std::u16string text;
  EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"absent.klm", text, &trace), -1);
  ASSERT_EQ(trace.problems().size(), 1u);
  EXPECT_EQ(trace.problems()[0].kind, ContentProblemKind::kMissingFile);
  EXPECT_EQ(trace.problems()[0].name, u"absent.klm");
  // No directive led to the top file, so its problem carries no file.
  EXPECT_TRUE(trace.problems()[0].where.file.empty());
}

// Hostile trees of includes stop at the bounds of a read, with one problem saying so and an
// empty text, instead of reading for ever.
TEST_F(ReadContent, ReadsStopAtTheirBounds) {
  // Ten includes of the level below, three levels deep: 1,110 includes.
  Files fanOut{{"top.klm", ""}};
  // Level 0 is top.klm, and each level's file includes the next level ten times: 10 + 100 + 1,000
  // = 1,110 includes, with only l3.inc holding text.
  for (int level = 0; level < 3; ++level) {
    std::string& body = fanOut[level == 0 ? "top.klm" : "l" + std::to_string(level) + ".inc"];
    for (int i = 0; i < 10; ++i) body += "<!--include \"l" + std::to_string(level + 1) + "\" -->";
  }
  fanOut["l3.inc"] = "x";
  // A file of a million characters, included eight times more than the bound allows.
  Files wide{{"top.klm", ""}, {"big.inc", std::string(1 << 20, 'y')}};
  // Each include adds 2^20 characters, and (kMaxExpandedCharacters >> 20) + 8 of them pass the
  // bound by about eight such files.
  for (size_t i = 0; i < (kMaxExpandedCharacters >> 20) + 8; ++i) wide["top.klm"] += "<!--include \"big\" -->";
  for (const Files* files : {&fanOut, &wide}) {
    // The folder is rebuilt for each tree so that no file of the other tree can be included.
    TearDown();
    std::filesystem::remove_all(host() / "Kalimo");
    SetUp();
    for (const auto& [name, plain] : *files) Put("Kalimo/" + name, plain);
    ContentTrace trace;
    std::u16string text;
    // A read over its bound ends with one kOverBudget problem and no partial text.
    EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", text, &trace), -1);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(trace.problems().size(), 1u);
    EXPECT_EQ(trace.problems()[0].kind, ContentProblemKind::kOverBudget);
    // Without a trace the same bound applies, and the UTF-8 output is emptied as well.
    EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", text), -1);
    std::string utf8 = "stale";
    EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", utf8), -1);
    EXPECT_TRUE(utf8.empty());
  }
}

// The bound is in characters: UTF-8 text whose bytes pass it but whose characters do not
// (three includes of a file of three-byte characters) is read whole.
TEST_F(ReadContent, TheBoundOfAUtf8ReadCountsCharacters) {
  std::string wide;
  // Each 北 is three bytes but one character. Three includes make 3 × (kMaxExpandedCharacters / 9 +
  // 1) characters, about a third of the bound, while their bytes exceed it.
  for (size_t i = 0; i < kMaxExpandedCharacters / 9 + 1; ++i) wide += "\xE5\x8C\x97";
  Put("Kalimo/top.klm", "<!--include \"w\" --><!--include \"w\" --><!--include \"w\" -->");
  Put("Kalimo/w.inc", wide);
  std::string text;
  EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", text), static_cast<int>(3 * wide.size()));
  // The byte length passes the bound, which proves that the bound was not counted in bytes.
  EXPECT_GT(text.size(), kMaxExpandedCharacters);
}

// A file of 4 GiB and more is measured whole (not by the low 32 bits of its size) and
// refused; a sparse file costs no disk.
TEST_F(ReadContent, FilesAboveTheLimitAreRefused) {
  Put("Kalimo/top.klm", "<a>x</a>");
  Put("Kalimo/part.inc", "<b/>");
  // 2^32 + 8 has 8 as its low 32 bits, so a size cut to 32 bits would pass as an 8-byte file.
  std::filesystem::resize_file(host() / "Kalimo" / "top.klm", (uint64_t{1} << 32) + 8);
  ContentTrace trace;
  std::u16string text;
  EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", text, &trace), -1);
  ASSERT_EQ(trace.problems().size(), 1u);
  EXPECT_EQ(trace.problems()[0].kind, ContentProblemKind::kTooLarge);

  Put("Kalimo/top.klm", "<a><!--include \"part\" --></a>");
  // An included file one byte over kMaxContentFileBytes is refused as well, and the whole read
  // fails.
  std::filesystem::resize_file(host() / "Kalimo" / "part.inc", kMaxContentFileBytes + 1);
  EXPECT_EQ(ReadContentFile(u"\\Kalimo", u"top.klm", text), -1);
}

}  // namespace
