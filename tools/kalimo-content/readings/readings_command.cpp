// readings: drafts the reading (lecture attribute) of every Chinese text of a destination's
// sources that has none, from the dictionary that setup.sh installs, and writes it into the
// source files beside the text.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "device/content/document_access.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"
#include "tools/kalimo-content/host_file.h"
#include "tools/kalimo-content/readings/reading_draft.h"

namespace fs = std::filesystem;
using platform::Utf16ToUtf8;
using platform::xml::DomNode;

namespace {

// Printed to stdout on --help with exit code 0, and to stderr with exit code 2 on an unusable
// argument or a missing folder.
constexpr const char* kUsage =
    "usage: kalimo-content readings [--dictionary WORDS.tsv] [--dry-run] SOURCE_FOLDER\n"
    "  Drafts a reading (attribute lecture: tone-numbered pinyin) for every Chinese text of the\n"
    "  .klm and .inc source files in SOURCE_FOLDER that has none: each line's CN, and the nom and\n"
    "  adresse of each address entry's CN. Prints every draft, marked FLAG where it needs review\n"
    "  (a word with several readings, 一 or 不 changed by rule, a guessed erhua, a Latin word),\n"
    "  and writes them into the files unless --dry-run. The dictionary defaults to\n"
    "  build/readings-dictionary/words.tsv, made by tools/kalimo-content/readings/setup.sh.\n";

// Source files may hold several top-level elements, so DraftFile wraps the text in this element to
// parse it as one document. Every offset the DOM reports is then shifted by the 19 characters of
// kWrapperOpen, which DraftFile subtracts.
constexpr std::u16string_view kWrapperOpen = u"<readings-fragment>";
constexpr std::u16string_view kWrapperClose = u"</readings-fragment>";

// An attribute to splice into the file's own text instead of writing the DOM back out, so every
// other byte of the file stays as it was.
struct Insertion {
  size_t offset;  // in the file's text, just after the element's name
  std::u16string attribute;
};

// Only &, < and " are escaped, because the value goes between double quotes; "a & b" becomes "a
// &amp; b".
std::u16string EscapeAttribute(std::u16string_view value) {
  std::u16string out;
  for (char16_t c : value) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'"': out += u"&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The Chinese texts that are read: a line's CN, or the nom and adresse of an entry's CN.
std::vector<DomNode> ReadTexts(const platform::xml::DomDocument& document) {
  std::vector<DomNode> texts;
  // A CN with a nom child is an address entry: its nom and adresse each get a reading, and the CN
  // itself gets none.
  const platform::xml::DomNodeList list = document.selectNodes(u"//ligne/CN");
  for (long i = 0; i < list.length(); ++i) {
    const DomNode cn = list.item(i);
    if (cn.selectSingleNode(u"nom")) {
      for (const char16_t* part : {u"nom", u"adresse"}) {
        if (const DomNode node = cn.selectSingleNode(part)) texts.push_back(node);
      }
    } else {
      texts.push_back(cn);
    }
  }
  return texts;
}

struct Counts {
  int drafted = 0, flagged = 0, kept = 0;
};

// Prints a draft and its flags for each text of ReadTexts that has no lecture attribute, and with
// write set rewrites the file with the new attributes. Counts add up over all files. Returns
// false, with error set, only when reading, parsing or writing fails.
bool DraftFile(const fs::path& path, const ReadingDictionary& dictionary, bool write, Counts* counts,
               std::string* error) {
  std::string bytes;
  if (!ReadHostFile(path, &bytes, error)) return false;
  const std::u16string text = platform::Utf8ToUtf16(bytes);
  platform::xml::DomDocument document;
  const std::u16string wrapped = std::u16string(kWrapperOpen) + text + std::u16string(kWrapperClose);
  if (!platform::xml::CreateDomDocument(&document) || !document.loadXML(wrapped, true)) {
    *error = path.string() + ": " + Utf16ToUtf8(document.parseError().reason);
    return false;
  }
  std::vector<Insertion> insertions;
  for (const DomNode& node : ReadTexts(document)) {
    // A text with a reading is counted as kept and never drafted again, so a second run changes
    // nothing already written.
    if (node.attributes().getNamedItem(u"lecture")) {
      ++counts->kept;
      continue;
    }
    std::u16string said;
    // A text GetElementText cannot give, or one of blanks only, is skipped and counted nowhere.
    if (!GetElementText(node, said) || platform::Trim(said).empty()) continue;
    const DraftedReading draft = DraftReading(dictionary, said);
    // DOM offsets count the wrapper: an element at 40 in the wrapped text is at 40 − 19 = 21 in
    // the file.
    const size_t offset = static_cast<size_t>(node.sourceOffset()) - kWrapperOpen.size();
    // The line is one plus the newlines before the element in the file's text, for the printed
    // file:line.
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(offset), u'\n');
    ++counts->drafted;
    // Counts texts with at least one flag, not the flags themselves.
    counts->flagged += draft.flags.empty() ? 0 : 1;
    std::printf("%s:%ld: %s%s\n    %s\n", path.string().c_str(), line, draft.flags.empty() ? "" : "FLAG ",
                Utf16ToUtf8(said).c_str(), Utf16ToUtf8(draft.reading).c_str());
    for (const std::string& flag : draft.flags) std::printf("      %s\n", flag.c_str());
    // The offset is that of the element's name, just after its "<".
    insertions.push_back({offset + node.nodeName().size(), u" lecture=\"" + EscapeAttribute(draft.reading) + u"\""});
  }
  // On a dry run, or when every text had a reading already, the file is not rewritten at all.
  if (!write || insertions.empty()) return true;
  std::u16string changed = text;
  // Inserting from the highest offset down keeps the offsets still to be used valid: text added at
  // 120 does not move 40, while text added at 40 would move 120.
  std::sort(insertions.begin(), insertions.end(),
            [](const Insertion& a, const Insertion& b) { return a.offset > b.offset; });
  for (const Insertion& insertion : insertions) changed.insert(insertion.offset, insertion.attribute);
  return WriteHostFile(path, Utf16ToUtf8(changed), error);
}

}  // namespace

// Exits 0 when done, 2 on a usage error, 1 when the dictionary, the folder listing or a file
// fails. It stops at the first failing file, and files written before it keep their changes.
int RunReadingsCommand(const std::vector<std::string>& arguments) {
  fs::path dictionaryPath = "build/readings-dictionary/words.tsv", folder;
  bool write = true;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--dictionary" && i + 1 < arguments.size()) {
      dictionaryPath = arguments[++i];
    } else if (a == "--dry-run") {
      write = false;
    } else if (!a.empty() && a[0] != '-' && folder.empty()) {
      folder = a;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  ReadingDictionary dictionary;
  std::string error;
  if (!dictionary.Load(dictionaryPath, &error)) {
    std::fprintf(stderr, "kalimo-content readings: %s\n", error.c_str());
    return 1;
  }
  std::vector<fs::path> files;
  std::error_code code;
  // Only the folder's own entries are listed, not those of subfolders; with the error_code the
  // listing does not throw, and a failure is reported after the loop.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".klm" || extension == ".inc")) files.push_back(entry.path());
  }
  if (code) {
    std::fprintf(stderr, "kalimo-content readings: %s: %s\n", folder.string().c_str(), code.message().c_str());
    return 1;
  }
  // Sorting makes the order of files and output the same whatever order the directory listing
  // gives.
  std::sort(files.begin(), files.end());
  Counts counts;
  for (const fs::path& file : files) {
    if (!DraftFile(file, dictionary, write, &counts, &error)) {
      std::fprintf(stderr, "kalimo-content readings: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("%d reading(s) drafted%s, %d flagged for review; %d text(s) already had one\n", counts.drafted,
              write ? " and written" : "", counts.flagged, counts.kept);
  return 0;
}
