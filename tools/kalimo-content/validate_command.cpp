// validate: loads a data folder as the handheld would and reports every problem found.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "device/content/content_file.h"
#include "device/content/content_trace.h"
#include "device/content/languages.h"
#include "device/content/vocabulary.h"
#include "platform/core/device_image.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"
#include "tools/kalimo-content/content_report.h"
#include "tools/kalimo-content/number_word_checks.h"
#include "tools/kalimo-content/page_checks.h"
#include "tools/kalimo-content/spoken_form_checks.h"
#include "tools/kalimo-content/voices/voice_checks.h"

using platform::Utf16ToUtf8;
using platform::xml::DomDocument;
using platform::xml::DomNode;

namespace {

// Index kMostCategories is the thirteenth contexte, where the report is placed.
constexpr long kMostCategories = 12;  // buttons of the home screen
// Each contexte must carry these attributes, and each value must be a vocabulary key with a label
// in every coded language.
constexpr const char16_t* kContextKeys[] = {u"titre", u"locuteur", u"interlocuteur"};

// Added up over all destinations; the counts are printed only when no problem was found, and
// capitalRuns is listed either way.
struct Totals {
  int destinations = 0;
  long categories = 0;
  long lines = 0;
  std::vector<std::string> capitalRuns;  // English texts to hear: capitals without a spoken form
};

// A parsed content file with the trace of where its text came from.
struct ContentDocument {
  DomDocument dom;
  ContentTrace trace;

  ContentLocation Where(const DomNode& node) const {
    const long offset = node.sourceOffset();
    return offset < 0 ? ContentLocation{} : trace.Locate(static_cast<size_t>(offset));
  }
};

// Reads and parses folder\fileName as the handheld does, reporting what goes wrong; false
// when there is no document to check further.
bool Load(std::u16string_view folder, const std::u16string& fileName, ContentDocument& content, ProblemReport& report) {
  std::u16string text;
  const int length = ReadContentFile(folder, fileName, text, &content.trace);
  report.AddReadProblems(content.trace);
  // Only a failed read with no text at all stops here; partly read text is still parsed, and its
  // read problems are already reported.
  if (length < 0 && text.empty()) return false;
  if (!platform::xml::CreateDomDocument(&content.dom)) return false;
  if (content.dom.loadXML(text, true)) return true;
  const platform::xml::DomParseError& error = content.dom.parseError();
  // A parse error is reported at its position in the source files, traced through the trace the
  // read filled in.
  report.Add(content.trace.Locate(static_cast<size_t>(error.filepos)), "XML error: " + Utf16ToUtf8(error.reason));
  return false;
}

// The codes of the languages for which the test fails, e.g. "IT, SP"; empty when none.
std::string FailingLanguages(const std::function<bool(int)>& has) {
  std::string codes;
  for (int language : kCodedLanguages) {
    if (has(language)) continue;
    if (!codes.empty()) codes += ", ";
    codes += Utf16ToUtf8(GetLanguageCode(language));
  }
  return codes;
}

std::string MissingLabels(const DomDocument& vocabulary, std::u16string_view key) {
  return FailingLanguages([&](int language) {
    std::u16string label;
    return LookupVocabulary(vocabulary, language, key, label);
  });
}

void CheckCategories(const ContentDocument& content, const DomDocument* vocabulary, ProblemReport& report,
                     Totals& totals) {
  const platform::xml::DomNodeList contexts = content.dom.selectNodes(u"//donnees/contexte");
  totals.categories += contexts.length();
  // More than twelve is reported once, at the first contexte the home screen leaves out.
  if (contexts.length() > kMostCategories) {
    report.Add(content.Where(contexts.item(kMostCategories)), "more than twelve contexte (" +
                                                                  std::to_string(contexts.length()) +
                                                                  "): the home screen shows the first twelve");
  }
  for (long i = 0; i < contexts.length(); ++i) {
    const DomNode contexte = contexts.item(i);
    for (const char16_t* attribute : kContextKeys) {
      const std::string name = Utf16ToUtf8(attribute);
      const std::u16string key = contexte.attributes().getNamedItem(attribute).nodeValue();
      // An empty key is reported as missing; keys are checked against the vocabulary only when it
      // loaded.
      if (key.empty()) {
        report.Add(content.Where(contexte), "contexte without " + name);
      } else if (vocabulary) {
        const std::string missing = MissingLabels(*vocabulary, key);
        if (!missing.empty()) {
          report.Add(content.Where(contexte),
                     name + " \"" + Utf16ToUtf8(key) + "\" has no vocabulary entry in " + missing);
        }
      }
    }
  }
}

void CheckLines(const ContentDocument& content, ProblemReport& report, Totals& totals) {
  // Every ligne of the document is counted and checked, wherever it stands.
  const platform::xml::DomNodeList lines = content.dom.getElementsByTagName(u"ligne");
  totals.lines += lines.length();
  for (long i = 0; i < lines.length(); ++i) {
    const DomNode line = lines.item(i);
    const std::string missing =
        FailingLanguages([&](int language) { return bool(line.selectSingleNode(GetLanguageCode(language))); });
    if (!missing.empty()) report.Add(content.Where(line), "ligne without " + missing);
  }
}

// The destination in folder \<name>: its document <name>.klm, as the program names it.
void CheckDestination(const std::u16string& folderName, const DomDocument* vocabulary, ProblemReport& report,
                      Totals& totals) {
  // The name is lower-cased for the vocabulary key, the folder and the file alike: folder "Paris"
  // is key "paris" and document \paris\paris.klm.
  const std::u16string destination = platform::AsciiLower(folderName);
  ++totals.destinations;
  if (vocabulary) {
    const std::string missing = MissingLabels(*vocabulary, destination);
    if (!missing.empty()) {
      report.Add({}, "destination \"" + Utf16ToUtf8(destination) + "\" has no vocabulary entry in " + missing);
    }
  }
  ContentDocument content;
  // When the document cannot be loaded, the rest of its checks are skipped, but the destination is
  // still counted and its vocabulary check stands.
  if (!Load(u"\\" + destination, destination + u".klm", content, report)) return;
  CheckCategories(content, vocabulary, report, totals);
  CheckLines(content, report, totals);
  CheckPageStructure(content.dom, content.trace, report);
  CheckNumberWords(content.dom, content.trace, report);
  for (std::string& run : CheckSpokenForms(content.dom, content.trace, report))
    totals.capitalRuns.push_back(std::move(run));
  for (const VoiceProblem& problem : CheckDestinationVoices(u"\\" + destination, destination + u".klm"))
    report.Add(problem.where, problem.message);
}

// Folders of the root in listing order, as the destinations dialog lists them.
std::vector<std::u16string> ListDestinations() {
  std::vector<std::u16string> names;
  platform::FindData entry;
  const platform::HANDLE find = platform::FindFirstFile(u"\\*", &entry);
  if (find == platform::INVALID_HANDLE_VALUE) return names;
  do {
    if ((entry.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) && !entry.name.empty() && entry.name[0] != u'.') {
      names.push_back(entry.name);
    }
  } while (platform::FindNextFile(find, &entry));
  platform::FindClose(find);
  return names;
}

}  // namespace

// Exits 2 on a usage or mount error, 1 when any problem was reported, otherwise 0. The capital
// runs are printed in any case and do not count as problems.
int RunValidateCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) {
    std::fputs("usage: kalimo-content validate FOLDER\n", stderr);
    return 2;
  }
  std::string error;
  if (!platform::MountHostFolder(arguments[0], &error)) {
    std::fprintf(stderr, "kalimo-content: %s\n", error.c_str());
    return 2;
  }
  ProblemReport report(stdout);
  Totals totals;
  ContentDocument vocabulary;
  // Without a vocabulary the destinations are still checked, minus every label check.
  const bool haveVocabulary = Load(u"", u"vocabulaire.inc", vocabulary, report);
  const std::vector<std::u16string> destinations = ListDestinations();
  if (destinations.empty()) report.Add({}, "no destination folder beside vocabulaire.inc");
  for (const std::u16string& name : destinations) {
    CheckDestination(name, haveVocabulary ? &vocabulary.dom : nullptr, report, totals);
  }
  // The device is unmounted once every check has read what it needs, before the results are
  // printed.
  platform::UnmountDevice();
  if (!totals.capitalRuns.empty()) {
    std::printf(
        "English lines with capitals and no spoken form (lecture), to hear once: flite may read a run as a word\n");
    for (const std::string& run : totals.capitalRuns) std::printf("  %s\n", run.c_str());
  }
  // Any problem sends the count to stderr, and the summary of totals is left out.
  if (report.count() > 0) {
    std::fprintf(stderr, "%s: %d problem(s)\n", arguments[0].c_str(), report.count());
    return 1;
  }
  std::printf("%s: vocabulary and %d destination(s) fine: %ld categories, %ld lines\n", arguments[0].c_str(),
              totals.destinations, totals.categories, totals.lines);
  return 0;
}
