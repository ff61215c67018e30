/*
 * Checks the spoken forms (attribute lecture) of a destination document's texts and reports each
 * problem at the source location traced from the element's offset. CheckSpokenForms walks each
 * coded language of every ligne, the nom and adresse of address entries, and the number words
 * under voix/mots, and hands each element to SpokenFormChecker::Check. Check validates an existing
 * form with CheckSpokenForm. Where there is none, it reports a spoken Chinese text that is not
 * silent, and it collects spoken English texts that hold a run of capitals. The collected runs are
 * returned for listing, not reported.
 */
#include "tools/kalimo-content/spoken_form_checks.h"

#include <string>
#include <vector>

#include "device/content/document_access.h"
#include "device/content/languages.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/readings/reading_check.h"
#include "tools/kalimo-content/voices/destination_document.h"

using platform::Utf16ToUtf8;
using platform::xml::DomNode;
using platform::xml::DomNodeList;

namespace {

// The first word of two or more capitals and nothing else ("ATM", "US"); empty when none.
std::u16string CapitalRun(std::u16string_view text) {
  // Letters are ASCII only, tested by folding case with | 0x20. "Use the ATM" skips "Use"
  // (lower-case letters) and returns "ATM"; "I" alone is too short; "USb" fails on b. A digit ends
  // a run, so "US2" gives "US".
  for (size_t i = 0; i < text.size();) {
    auto letter = [&](size_t k) { return k < text.size() && (text[k] | 0x20) >= u'a' && (text[k] | 0x20) <= u'z'; };
    if (!letter(i)) {
      ++i;
      continue;
    }
    size_t end = i;
    bool capitals = true;
    for (; letter(end); ++end) capitals = capitals && text[end] <= u'Z';
    if (capitals && end - i >= 2) return std::u16string(text.substr(i, end - i));
    i = end;
  }
  return {};
}

class SpokenFormChecker {
 public:
  SpokenFormChecker(const ContentTrace& trace, ProblemReport& report) : trace_(trace), report_(report) {}

  // A text and its spoken form, if any; `spoken`: the voice says it (a phrasebook line).
  void Check(const DomNode& element, std::u16string_view code, bool spoken) {
    std::u16string text;
    if (!GetElementText(element, text)) return;
    const std::u16string form = SpokenFormOf(element);
    const bool chinese = code == u"CN";
    if (form.empty()) {
      if (spoken && chinese && !ReadSpokenLine(text).Silent())
        Report(element, "no reading (attribute lecture): the voice says the reading, never the characters");
      const std::u16string run = code == u"US" ? CapitalRun(text) : std::u16string();
      if (spoken && !run.empty())
        capitals_.push_back(Where(element) + ": \"" + Utf16ToUtf8(run) + "\" in \"" + Utf16ToUtf8(text) + "\"");
      return;
    }
    for (const std::string& fault : CheckSpokenForm(text, form, chinese)) Report(element, "lecture: " + fault);
  }

  std::vector<std::string> capitals() const { return capitals_; }

 private:
  // Empty when the element has no source offset (negative); otherwise "file:line".
  std::string Where(const DomNode& element) const {
    const long offset = element.sourceOffset();
    return offset < 0 ? std::string()
                      : SourceName(trace_.Locate(static_cast<size_t>(offset)).file) + ":" +
                            std::to_string(trace_.Locate(static_cast<size_t>(offset)).line);
  }

  void Report(const DomNode& element, const std::string& message) {
    const long offset = element.sourceOffset();
    // An element with no source offset is reported at the default, empty location.
    report_.Add(offset < 0 ? ContentLocation{} : trace_.Locate(static_cast<size_t>(offset)), message);
  }

  const ContentTrace& trace_;
  ProblemReport& report_;
  std::vector<std::string> capitals_;
};

}  // namespace

std::vector<std::string> CheckSpokenForms(const platform::xml::DomDocument& document, const ContentTrace& trace,
                                          ProblemReport& report) {
  SpokenFormChecker checker(trace, report);
  const DomNodeList lines = document.selectNodes(u"//ligne");
  for (long i = 0; i < lines.length(); ++i) {
    const DomNode line = lines.item(i);
    // Only lines under a contexte are phrasebook lines said by the voice. The nom and adresse
    // parts are passed as not spoken, so a missing reading is never reported for them; they are
    // checked only when they have a form.
    const bool phrasebook = bool(line.selectSingleNode(u"ancestor::contexte"));
    for (int language : kCodedLanguages) {
      const std::u16string code = GetLanguageCode(language);
      const DomNode element = line.selectSingleNode(code);
      if (!element) continue;
      checker.Check(element, code, phrasebook);
      // An address entry: its name and address may have readings of their own.
      for (const char16_t* part : {u"nom", u"adresse"}) {
        if (const DomNode node = element.selectSingleNode(part)) checker.Check(node, code, false);
      }
    }
  }
  // The words that say numbers are spoken like the phrasebook's lines.
  const DomNodeList words = document.selectNodes(u"/donnees/voix/mots/mot");
  for (long i = 0; i < words.length(); ++i) {
    const DomNode word = words.item(i);
    // The language code of a number word is the langue attribute of its parent, so it is that
    // value that is compared with "CN" and "US".
    checker.Check(word, word.parentNode().attributes().getNamedItem(u"langue").nodeValue(), true);
  }
  return checker.capitals();
}
