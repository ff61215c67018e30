/*
 * Goes over each number-word set of the document and reports problems through the ProblemReport,
 * at the location of the set or word, traced back through the ContentTrace. For each set it
 * resolves the language code against the coded languages and rejects a repeated language. It then
 * collects the word keys, reporting empty or repeated ones, and lists the keys from SpokenWordKeys
 * that the set lacks.
 */
#include "tools/kalimo-content/number_word_checks.h"

#include <set>
#include <string>

#include "device/content/languages.h"
#include "device/content/spoken_numbers.h"
#include "platform/core/text.h"

using platform::Utf16ToUtf8;
using platform::xml::DomNode;
using platform::xml::DomNodeList;

void CheckNumberWords(const platform::xml::DomDocument& document, const ContentTrace& trace, ProblemReport& report) {
  // A negative source offset means the node has no position in the source; the empty location then
  // makes Add print the message without a prefix.
  const auto at = [&](const DomNode& node) {
    const long offset = node.sourceOffset();
    return offset < 0 ? ContentLocation{} : trace.Locate(static_cast<size_t>(offset));
  };
  std::set<std::u16string> languages;
  const DomNodeList sets = document.selectNodes(u"/donnees/voix/mots");
  for (long i = 0; i < sets.length(); ++i) {
    const DomNode set = sets.item(i);
    const std::u16string code = set.attributes().getNamedItem(u"langue").nodeValue();
    int language = 0;
    // The last coded language whose code matches wins; 0 means none matched.
    for (int coded : kCodedLanguages)
      if (GetLanguageCode(coded) == code) language = coded;
    if (language == 0) {
      report.Add(at(set), "number words of an unknown language \"" + Utf16ToUtf8(code) + "\"");
      continue;
    }
    // A second set for the same code is reported and skipped, so its words are never checked.
    if (!languages.insert(code).second) {
      report.Add(at(set), "a second set of number words for " + Utf16ToUtf8(code) + " (only the first is said)");
      continue;
    }
    std::set<std::u16string> keys;
    const DomNodeList words = set.selectNodes(u"mot");
    for (long k = 0; k < words.length(); ++k) {
      const DomNode word = words.item(k);
      const std::u16string key = word.attributes().getNamedItem(u"cle").nodeValue();
      // An empty key is never inserted into keys, so it cannot later be reported as a repeat.
      if (key.empty())
        report.Add(at(word), "a number word without its key (attribute cle)");
      else if (!keys.insert(key).second)
        report.Add(at(word), "the key \"" + Utf16ToUtf8(key) + "\" again (only the first word is said)");
    }
    std::string missing;
    // The missing keys are gathered into one space-separated list, so a set produces at most one
    // such report.
    for (const std::u16string& key : SpokenWordKeys(language))
      if (keys.count(key) == 0) missing += " " + Utf16ToUtf8(key);
    if (!missing.empty())
      report.Add(at(set), Utf16ToUtf8(code) + " number words lack the keys" + missing +
                              ": no amount, date or time is said in that language");
  }
}
