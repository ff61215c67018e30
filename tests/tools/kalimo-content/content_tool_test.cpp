/*
 * Runs the content tool as a separate program through the shell, then checks its exit status and
 * its standard output. Standard error is dropped. The ContentTool fixture writes every input under
 * its own scratch folder, either as plain bytes or scrambled as a payload holds them, and Tool
 * runs one command line. The tests cover pack and unpack round trips, which files pack-folder
 * keeps, and the reports of validate. Each report line gives file:line:column and then the
 * message, and several tests compare the whole text, order included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "device/content/content_file.h"
#include "tests/support/kalimo_run.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string out;  // standard output
};

// Runs the tool with `arguments`, shell words.
ToolRun Tool(const std::string& arguments) {
  ToolRun run{-1, {}};
  // Standard error goes to /dev/null, so out holds only the report lines the tests compare. The
  // tool path is quoted, but the arguments stay shell words.
  run.status = RunShell(Quote(KALIMO_CONTENT_TOOL) + " " + arguments + " 2>/dev/null", &run.out);
  return run;
}

extern const char kVocabulary[];  // below, with the lines it keys

class ContentTool : public ::testing::Test {
 protected:
  // Every path a test names is resolved under temp_, so each test writes into its own folder.
  std::string Path(const std::string& relative) const { return (temp_.path() / relative).string(); }
  void Write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }
  // A content file as the payload holds it: scrambled.
  void WriteContent(const std::string& relative, std::string plain) const {
    ScrambleFileBytes(plain);
    Write(relative, plain);
  }
  // validate run on a data folder holding the vocabulary and this Beijing.klm.
  ToolRun ValidateBeijing(const std::string& beijing) const {
    // Both files are rewritten on each call, so one test can validate several Beijing.klm texts in
    // turn.
    WriteContent("data/vocabulaire.inc", kVocabulary);
    WriteContent("data/Beijing/Beijing.klm", beijing);
    return Tool("validate " + Path("data"));
  }
  std::string Read(const std::string& relative) const { return ReadHost(Path(relative)); }

 private:
  ScratchFolder temp_;
};

TEST_F(ContentTool, PackAndUnpack) {
  // The text starts with a UTF-8 byte order mark and holds an include comment naming b. The
  // --expand option resolves that comment to b.inc beside the packed file.
  const std::string plain = "\xEF\xBB\xBF<a>\xC3\xA9<!--include \"b\" --></a>";
  Write("src/top.klm", plain);
  Write("src/b.inc", "<b>\xE5\x8C\x97</b>");
  ASSERT_EQ(Tool("pack " + Path("src/top.klm") + " " + Path("out/top.klm")).status, 0);
  ASSERT_EQ(Tool("pack " + Path("src/b.inc") + " " + Path("out/b.inc")).status, 0);
  // Packing only scrambles: the output equals the scrambled input byte for byte, mark included.
  std::string expected = plain;
  ScrambleFileBytes(expected);
  EXPECT_EQ(Read("out/top.klm"), expected);

  // Plain unpack gives back the source with its mark, and --text drops the mark. With --expand,
  // b.inc's text replaces the include comment, and the expected text has no mark with or without
  // --text.
  struct Case {
    const char* options;
    std::string written;
  } cases[] = {
      {"", plain},
      {"--text", "<a>\xC3\xA9<!--include \"b\" --></a>"},
      {"--expand", "<a>\xC3\xA9<b>\xE5\x8C\x97</b></a>"},
      {"--text --expand", "<a>\xC3\xA9<b>\xE5\x8C\x97</b></a>"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Tool(std::string("unpack ") + c.options + " " + Path("out/top.klm") + " " + Path("back")).status, 0);
    EXPECT_EQ(Read("back"), c.written) << c.options;
  }
  // Without out/b.inc the expansion cannot complete: the status is 1 and no file is left at none.
  fs::remove(Path("out/b.inc"));
  const ToolRun failed = Tool("unpack --expand " + Path("out/top.klm") + " " + Path("none"));
  EXPECT_EQ(failed.status, 1);
  EXPECT_FALSE(fs::exists(Path("none")));
  // A missing input also gives status 1, while a missing output argument is a usage error with
  // status 2.
  EXPECT_EQ(Tool("unpack " + Path("absent") + " " + Path("none")).status, 1);
  EXPECT_EQ(Tool("unpack --text " + Path("out/top.klm")).status, 2);
}

// From a folder, only .klm and .inc files are packed, each scrambled, subfolders included.
// Hotels.INC is kept despite its capitals, and README.md is left out.
TEST_F(ContentTool, PackFolderTakesContentFilesOnly) {
  Write("content/vocabulaire.inc", "<vocabulaire/>");
  Write("content/README.md", "notes");
  Write("content/beijing/Beijing.klm", "<donnees/>");
  Write("content/beijing/Hotels.INC", "<x/>");
  for (const char* command : {"pack-folder", "pack"}) {
    // The payload is removed before each command, so files left by the first command cannot
    // satisfy the checks of the second. Given a folder, pack must act as pack-folder.
    fs::remove_all(Path("payload"));
    ASSERT_EQ(Tool(std::string(command) + " " + Path("content") + " " + Path("payload")).status, 0);
    EXPECT_FALSE(fs::exists(Path("payload/README.md")));
    std::string scrambled = "<x/>";
    ScrambleFileBytes(scrambled);
    EXPECT_EQ(Read("payload/beijing/Hotels.INC"), scrambled);
    EXPECT_TRUE(fs::exists(Path("payload/vocabulaire.inc")));
    EXPECT_TRUE(fs::exists(Path("payload/beijing/Beijing.klm")));
  }
  // An output folder inside the input folder is refused with status 1 and is not created.
  EXPECT_EQ(Tool("pack-folder " + Path("content") + " " + Path("content/payload")).status, 1);
  EXPECT_FALSE(fs::exists(Path("content/payload")));
}

// client has no IT text, which the first validate test relies on; the other two keys are complete.
const char kVocabulary[] =
    "<vocabulaire>\n"
    "<beijing><FR>P</FR><US>P</US><IT>P</IT><SP>P</SP><CN>P</CN></beijing>\n"
    "<hotel><FR>h</FR><US>h</US><IT>h</IT><SP>h</SP><CN>h</CN></hotel>\n"
    "<client><FR>c</FR><US>c</US><SP>c</SP><CN>c</CN></client>\n"
    "</vocabulaire>\n";
// A line with all five languages and a Chinese reading, so a contexte built on it raises no fault.
const char kLine[] = "<ligne><FR>a</FR><US>a</US><IT>a</IT><SP>a</SP><CN lecture=\"a\">a</CN></ligne>";

// The contexte fills exactly one line of the file, newline included, and the expected line numbers
// count on that.
std::string Contexte(const std::string& keys) {
  return "<contexte " + keys + "><page><locuteur>" + kLine + "</locuteur></page></contexte>\n";
}

TEST_F(ContentTool, ValidateReportsEveryProblemWithItsPlace) {
  const std::string good = Contexte("titre=\"hotel\" locuteur=\"hotel\" interlocuteur=\"hotel\"");
  std::string beijing = "<donnees langue=\"CN\">\n" + good + "<!--include \"more\" -->\n";
  for (int i = 0; i < 8; ++i) beijing += good;
  beijing += "<!--include \"gone\" -->\n</donnees>\n";
  const std::string more = good + Contexte("titre=\"hotel\" locuteur=\"client\"") + good +
                           "<contexte titre=\"hotel\" locuteur=\"hotel\" interlocuteur=\"hotel\"><page><locuteur>\n"
                           "<ligne><FR>a</FR><CN lecture=\"b\">b</CN></ligne></locuteur></page></contexte>\n";
  WriteContent("data/vocabulaire.inc", kVocabulary);
  WriteContent("data/Beijing/Beijing.klm", beijing);
  WriteContent("data/Beijing/more.inc", more);
  const ToolRun run = Tool("validate " + Path("data"));
  EXPECT_EQ(run.status, 1);
  // The whole output is compared, so line order is tested too: the missing include comes before
  // the count. Element faults sit at column 2, the first letter of the element's name.
  EXPECT_EQ(run.out,
            "Beijing/Beijing.klm:12:1: missing include file \"gone.inc\"\n"
            "Beijing/Beijing.klm:11:2: more than twelve contexte (13): the home screen shows the first twelve\n"
            "Beijing/more.inc:2:2: locuteur \"client\" has no vocabulary entry in IT\n"
            "Beijing/more.inc:2:2: contexte without interlocuteur\n"
            "Beijing/more.inc:5:2: ligne without US, IT, SP\n");

  // The parse error is the only line printed; none of the other checks report.
  std::string broken = "<donnees>\n<contexte>\n</donnees>";
  WriteContent("data/Beijing/Beijing.klm", broken);
  EXPECT_EQ(Tool("validate " + Path("data")).out, "Beijing/Beijing.klm:3:3: XML error: Start-end tags mismatch\n");

  std::string clean = "<donnees>" + good + "</donnees>";
  WriteContent("data/Beijing/Beijing.klm", clean);
  EXPECT_EQ(Tool("validate " + Path("data")).status, 0);
  // Without vocabulaire.inc the single line names that file, with no line or column.
  fs::remove(Path("data/vocabulaire.inc"));
  EXPECT_EQ(Tool("validate " + Path("data")).out, "\"vocabulaire.inc\" cannot be read\n");
}

// A line whose French text is fr and whose other languages say other (read as written in
// Chinese: Latin letters are spelt).
std::string Line(const std::string& fr, const std::string& other, const std::string& inside = "") {
  return "<ligne><FR>" + fr + "</FR><US>" + other + "</US><IT>" + other + "</IT><SP>" + other + "</SP><CN lecture=\"" +
         other + "\">" + other + "</CN>" + inside + "</ligne>\n";
}

TEST_F(ContentTool, ValidateRejectsWhatBreaksAPage) {
  const std::string keys = "titre=\"hotel\" locuteur=\"hotel\" interlocuteur=\"hotel\"";
  const std::string followUp = "<page><locuteur>" + Line("b", "b") + "</locuteur></page>";
  const std::string beijing = "<donnees langue=\"CN\">\n" + Contexte(keys) + "<!-- a note -->\n" +  // line 3
                              Contexte(keys) + "<contexte " + keys + "><page><locuteur>\n" +
                              Line("Un [a, b, c]", "One [a, b]") +          // line 6: 3 alternatives against 2
                              Line("Un {note", "One") +                     // line 7: brace never closed
                              Line("Un]", "One") +                          // line 8: bracket without its opening
                              Line("Je voudrais ...", "I would like...") +  // line 9: blank before "..."
                              Line("Je voudrais...", "I would like") +      // line 10: "..." in French only
                              Line("Merci", "Thanks", followUp) +           // line 11: follow-up page without "..."
                              Line("Je voudrais...", "I would like...", followUp) +  // line 12: all fine
                              "</locuteur></page></contexte>\n</donnees>\n";
  const ToolRun run = ValidateBeijing(beijing);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Beijing/Beijing.klm:3:5: comment between two contexte elements (the categories after it would open "
            "with the wrong title when found by a search)\n"
            "Beijing/Beijing.klm:7:15: \"{\" never closed\n"
            "Beijing/Beijing.klm:8:14: \"]\" without its \"[\"\n"
            "Beijing/Beijing.klm:9:23: blank before \"...\" (the composed sentence would have two blanks there)\n"
            "Beijing/Beijing.klm:6:2: the languages differ in their number of choice alternatives: FR 3, US 2, IT 2, "
            "SP 2, CN 2\n"
            "Beijing/Beijing.klm:10:2: \"...\" in FR but not in US, IT, SP, CN\n"
            "Beijing/Beijing.klm:11:100: follow-up page under a line without \"...\": its lines have no place in the "
            "sentence\n");
}

// Readings and spoken forms: each fault at its element; English capitals without a spoken
// form are listed, not counted.
TEST_F(ContentTool, ValidateChecksReadingsAndSpokenForms) {
  const std::string keys = "titre=\"hotel\" locuteur=\"hotel\" interlocuteur=\"hotel\"";
  // US and CN as given (attributes, then the text), the other languages saying `other`.
  auto line = [](const std::string& us, const std::string& cn, const std::string& other = "a") {
    return "<ligne><FR>" + other + "</FR><US" + us + "</US><IT>" + other + "</IT><SP>" + other + "</SP><CN" + cn +
           "</CN></ligne>\n";
  };
  // Name entries in four languages; only the Chinese nom carries a reading.
  const std::string entry = "<FR><nom>a</nom></FR><US><nom>a</nom></US><IT><nom>a</nom></IT><SP><nom>a</nom></SP>";
  const std::string beijing =
      "<donnees langue=\"CN\">\n<contexte " + keys + "><page><locuteur>\n" +
      line(">an ATM", " lecture=\"wo3 dei3 zuo4 di4tie3。\">我得坐地铁。") +         // line 3: fine
      line(" lecture=\"U S dollars\">US dollars", ">我得坐地铁。") +                 // line 4: no reading
      line(">a", " lecture=\"wo3 dei3 zuo4 di4tiu3。\">我得坐地铁。") +              // line 5: not a syllable
      line(">a", " lecture=\"wo3 dei3 zuo4 di4。\">我得坐地铁。") +                  // line 6: a syllable short
      line(">[a, b]", " lecture=\"wo3 [e4 le5]。\">我[饿了, 渴了]。", "[a, b]") +    // line 7: one alternative
      line(" lecture=\"I [a]\">I [a, b]", " lecture=\"[a, b]\">[a, b]", "[a, b]") +  // line 8: English cut otherwise
      line(">a", " lecture=\"zuo4 tie4\">坐铁") +                                    // line 9: 铁 is not tie4
      "</locuteur></page></contexte>\n<guide><page><locuteur><ligne>" + entry +
      "<CN><nom lecture=\"Bei3\">北京</nom></CN></ligne>\n"  // line 11: the name's reading
      "</locuteur></page></guide>\n</donnees>\n";
  const ToolRun run = ValidateBeijing(beijing);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      run.out,
      "Beijing/Beijing.klm:4:80: no reading (attribute lecture): the voice says the reading, never the characters\n"
      "Beijing/Beijing.klm:5:49: lecture: \"我得坐地铁。\": \"tiu3\" for 铁: not a syllable of Mandarin\n"
      "Beijing/Beijing.klm:6:49: lecture: \"我得坐地铁。\": no syllable for \"铁\" and what follows\n"
      "Beijing/Beijing.klm:7:69: lecture: the text has 2 choice alternative(s), the spoken form 1\n"
      "Beijing/Beijing.klm:8:24: lecture: the text has 2 choice alternative(s), the spoken form 1\n"
      "Beijing/Beijing.klm:9:49: lecture: \"坐铁\": \"tie4\" for 铁: not a reading of the character (the dictionary "
      "gives tie3 tie5)\n"
      "Beijing/Beijing.klm:11:120: lecture: \"北京\": no syllable for \"京\" and what follows\n"
      "English lines with capitals and no spoken form (lecture), to hear once: flite may read a run as a word\n"
      "  Beijing/Beijing.klm:3: \"ATM\" in \"an ATM\"\n");
}

// The words that say numbers: the destination's own set passes whole; a broken set is
// reported at the set or the word at fault.
TEST_F(ContentTool, ValidateChecksTheNumberWords) {
  const std::string good = Contexte("titre=\"hotel\" locuteur=\"hotel\" interlocuteur=\"hotel\"");
  // The fixture's number words are scrambled into Nombres.inc and included; a complete set must
  // raise no fault.
  WriteContent("data/Beijing/Nombres.inc", ReadHost(KALIMO_NUMBER_WORDS));
  const ToolRun whole = ValidateBeijing("<donnees langue=\"CN\">" + good + "<!--include \"Nombres\" -->\n</donnees>\n");
  EXPECT_EQ(whole.status, 0) << whole.out;

  const ToolRun run =
      ValidateBeijing("<donnees langue=\"CN\">" + good +
                      "<voix>\n"
                      "<mots langue=\"XX\"><mot cle=\"0\">zero</mot></mots>\n"  // line 3
                      "<mots langue=\"CN\"><mot cle=\"0\">零</mot><mot cle=\"0\" lecture=\"ling2\">零</mot>"
                      "<mot>一</mot></mots>\n"         // line 4
                      "<mots langue=\"CN\"></mots>\n"  // line 5
                      "</voix></donnees>\n");
  EXPECT_EQ(run.status, 1);
  for (const char* expected : {
           "Beijing/Beijing.klm:3:2: number words of an unknown language \"XX\"\n",
           "Beijing/Beijing.klm:4:40: the key \"0\" again (only the first word is said)\n",
           "Beijing/Beijing.klm:4:76: a number word without its key (attribute cle)\n",
           "Beijing/Beijing.klm:4:2: CN number words lack the keys 1 1-yi2 1-yi4 10 100",
           "Beijing/Beijing.klm:5:2: a second set of number words for CN (only the first is said)\n",
           "Beijing/Beijing.klm:4:20: no reading (attribute lecture): the voice says the reading",
       })
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\nin\n" << run.out;
}

// Structures no real destination has: 100,000 nested elements (the checks walk without
// recursion) and two million empty ones (refused while parsing, before their tree takes
// more than a document may).
TEST_F(ContentTool, ValidateSurvivesHostileStructures) {
  const std::string good = Contexte("titre=\"hotel\" locuteur=\"hotel\" interlocuteur=\"hotel\"");
  std::string nested, empty;
  for (int i = 0; i < 100000; ++i) nested += "<y>";
  nested += "{";
  for (int i = 0; i < 100000; ++i) nested += "</y>";
  for (int i = 0; i < 2000000; ++i) empty += "<y/>";
  // The column where the parse stops depends on how the parser's memory is laid out.
  const struct {
    const char* what;
    std::string inside;
    std::string start, end;
  } cases[] = {
      {"nested", nested, "Beijing/Beijing.klm:3:300001: ", "\"{\" never closed\n"},
      {"empty", empty,
       "Beijing/Beijing.klm:3:", ": XML error: Too many nodes: the document's tree would take more than 96 MB\n"},
  };
  WriteContent("data/vocabulaire.inc", kVocabulary);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteContent("data/Beijing/Beijing.klm", "<donnees>\n" + good + c.inside + "\n</donnees>\n");
    const ToolRun run = Tool("validate " + Path("data"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.starts_with(c.start) && run.out.ends_with(c.end)) << run.out;
    // Exactly one line per case: the hostile content yields only its own fault. For the empty
    // case, only the start and end of the message are fixed.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
}

// Son values come from content: a piece of 50,000 digits is read without deep recursion,
// and 10,000 bad pieces are reported as too many, with one message for each piece of the
// first 64 (which the player would read), quoting the piece (not the whole value).
TEST_F(ContentTool, ValidateReadsHostileSonValuesInOnePass) {
  // The FR son value is 50,000 digits with no separator. The US value is 10,000 pieces of the form
  // 0:0 followed by the index and x, each ending in ;.
  const std::string digits(50000, '7');
  std::string bad;
  for (int i = 0; i < 10000; ++i) bad += "0:0" + std::to_string(i) + "x;";
  const std::string keys = "titre=\"hotel\" locuteur=\"hotel\" interlocuteur=\"hotel\"";
  std::string beijing =
      "<donnees>\n<contexte " + keys + "><page><locuteur>\n<ligne><FR son=\"" + digits + "\">a</FR><US son=\"" + bad +
      "\">a</US><IT>a</IT><SP>a</SP><CN lecture=\"a\">a</CN></ligne>\n" + "</locuteur></page></contexte>\n</donnees>\n";
  std::string vocabulary = kVocabulary;
  ScrambleFileBytes(vocabulary);
  ScrambleFileBytes(beijing);
  Write("data/vocabulaire.inc", vocabulary);
  Write("data/Beijing/Beijing.klm", beijing);
  const ToolRun run = Tool("validate " + Path("data"));
  EXPECT_EQ(run.status, 1);
  // 66 lines: 64 messages for the pieces 0:00x to 0:063x, one about too many pieces, and one for
  // FR son.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 66);
  EXPECT_NE(run.out.find("US son: 10000 pieces, more than the 64 a value may have: the player plays none beyond "
                         "them\n"),
            std::string::npos);
  // The FR value is quoted by its first 60 digits and "...". Its column is 9, where FR's name
  // starts after <ligne><.
  EXPECT_NE(run.out.find("Beijing/Beijing.klm:3:9: FR son: \"" + std::string(60, '7') +
                         "...\" is not a stretch start-end (m:ss.mmm-m:ss.mmm)\n"),
            std::string::npos)
      << run.out.substr(0, 300);
  // Piece 63 is reported and piece 64 is not.
  EXPECT_NE(run.out.find("US son: \"0:063x\" is not a stretch"), std::string::npos);
  EXPECT_EQ(run.out.find("US son: \"0:064x\""), std::string::npos);
}

// Names from content are shown with their control characters escaped: a NUL does not cut
// the line short.
TEST_F(ContentTool, ValidateEscapesControlCharactersOfIncludeNames) {
  std::string vocabulary = kVocabulary;
  // "\xC1@" decodes to U+0000 by the handheld's sums.
  std::string beijing = "<donnees>\n<!--include \"a\xC1@b\tc\" -->\n</donnees>\n";
  ScrambleFileBytes(vocabulary);
  ScrambleFileBytes(beijing);
  Write("data/vocabulaire.inc", vocabulary);
  Write("data/Beijing/Beijing.klm", beijing);
  // The one comment yields two lines. First comes the missing include at column 1, where <!--
  // starts, with the NUL and tab of the name written as \x00 and \x09. Then comes the parser's
  // error at column 5.
  EXPECT_EQ(Tool("validate " + Path("data")).out,
            "Beijing/Beijing.klm:2:1: missing include file \"a\\x00b\\x09c.inc\"\n"
            "Beijing/Beijing.klm:2:5: XML error: Error parsing comment\n");
}

}  // namespace
