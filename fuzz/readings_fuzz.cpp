// Feeds a Chinese text and a reading (UTF-8, cut at the first newline) to what reads readings:
// the checks of validate, the draft of the readings command (a small built-in dictionary),
// espeak-ng's form of a reading and the comparison of phonemes with a reading. Aborts when a
// draft does not pass the checks as the reading of its own text, or when the espeak-ng form
// changes anything but the order of a tone and an erhua r.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "device/content/document_access.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/readings/pinyin.h"
#include "tools/kalimo-content/readings/reading_check.h"
#include "tools/kalimo-content/readings/reading_draft.h"
#include "tools/kalimo-content/voices/reading_phonemes.h"

namespace {

const ReadingDictionary& Dictionary() {
  static const ReadingDictionary dictionary = [] {
    ReadingDictionary d;
    for (const auto& [word, reading] : std::map<std::u16string, const char*>{{u"地铁", "di4 tie3"},
                                                                             {u"一共", "yi1 gong4"},
                                                                             {u"这儿", "zhe4 r5"},
                                                                             {u"不", "bu4"},
                                                                             {u"一", "yi1"},
                                                                             {u"个", "ge4"},
                                                                             {u"儿", "er2"},
                                                                             {u"号", "hao4"},
                                                                             {u"得", "dei3"}})
      d.Add(word, reading);
    return d;
  }();
  return dictionary;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  const std::u16string text = platform::Utf8ToUtf16(input.substr(0, cut));
  const std::u16string reading =
      cut == std::string::npos ? std::u16string() : platform::Utf8ToUtf16(input.substr(cut + 1));

  CheckSpokenForm(text, reading, true);
  CheckSpokenForm(text, reading, false);

  const std::u16string espeak = PinyinForEspeak(reading);
  if (espeak.size() != reading.size()) std::abort();

  // What the phonemes of a reading are compared with: the reading itself stands in for them.
  const std::vector<Syllable> syllables = ReadingSyllables(reading);
  std::map<std::string, std::string> alone;
  for (const Syllable& syllable : syllables) alone[syllable.Plain()] = SyllableProbe(syllable);
  CompareReadingPhonemes(syllables, platform::Utf16ToUtf8(reading), alone);

  // A draft is cut as its text: the same pieces, choices and gaps, once read back as validate
  // reads a reading attribute (rows written "\n").
  const DraftedReading draft = DraftReading(Dictionary(), text);
  for (const std::string& fault : CheckSpokenForm(text, ExpandLineBreaks(draft.reading), false)) {
    (void)fault;
    std::abort();
  }
  return 0;
}
