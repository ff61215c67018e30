#include "tools/kalimo-content/readings/reading_draft.h"

#include <algorithm>
#include <fstream>

#include "device/content/document_access.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/readings/pinyin.h"

using platform::Utf16ToUtf8;

namespace {

// Particles whose neutral reading is the one a sentence needs far more often than the
// readings the dictionary's words give them (了 in 了解, 着 in 着火).
const std::map<char16_t, std::string> kParticles = {
    {u'了', "le5"},  {u'着', "zhe5"}, {u'得', "de5"},  {u'地', "de5"},  {u'的', "de5"},
    {u'么', "me5"},  {u'吗', "ma5"},  {u'呢', "ne5"},  {u'吧', "ba5"},  {u'啊', "a5"},
    {u'过', "guo4"}, {u'个', "ge4"},  {u'还', "hai2"}, {u'都', "dou1"}, {u'只', "zhi3"},
};

// Latin words as a Beijing speaker says them; others are spelt letter by letter.
const std::map<std::u16string, std::string> kLatinWords = {{u"wifi", "wai1fai1"}};

// Characters after which 一 is a number said in full (第一, 十一), and before which it is
// one of a series (一号, 一月, 一楼, 一层, 一等): yi1.
constexpr std::u16string_view kBeforeOrdinalOne = u"第十零二三四五六七八九百千万期周";
constexpr std::u16string_view kAfterOrdinalOne = u"号月楼层等";
constexpr std::u16string_view kNumerals = u"一两二三四五六七八九十百千万半几";

std::vector<std::string> Split(std::string_view reading) {
  std::vector<std::string> syllables;
  while (!reading.empty()) {
    const size_t blank = reading.find(' ');
    std::string syllable(reading.substr(0, blank));
    if (size_t colon = syllable.find("u:"); colon != std::string::npos) syllable.replace(colon, 2, "v");
    if (!syllable.empty()) syllables.push_back(std::move(syllable));
    reading.remove_prefix(blank == std::string_view::npos ? reading.size() : blank + 1);
  }
  return syllables;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int ToneOf(const std::string& syllable) { return syllable.empty() ? 0 : syllable.back() - '0'; }

// One unit of the drafted reading: a word of syllables (one per character of `text`), or a
// mark copied from the text.
struct Unit {
  bool word = false;
  std::u16string text;
  std::vector<std::string> syllables;
  bool fromDictionary = true;
};

class Drafter {
 public:
  explicit Drafter(const ReadingDictionary& dictionary) : dictionary_(dictionary) {}

  DraftedReading Draft(std::u16string_view text) {
    for (size_t i = 0; i < text.size();) {
      const char16_t c = text[i];
      if (IsHan(c)) {
        i += Run(text.substr(i));
      } else if (c >= u'0' && c <= u'9') {
        size_t end = i;
        // A decimal point only between digits: "1..." keeps its gap.
        auto digit = [&](size_t k) { return k < text.size() && text[k] >= u'0' && text[k] <= u'9'; };
        while (digit(end) || (end < text.size() && text[end] == u'.' && digit(end + 1))) ++end;
        units_.push_back({true, std::u16string(text.substr(i, end - i)), NumberReading(text.substr(i, end - i))});
        i = end;
      } else if ((c | 0x20) >= u'a' && (c | 0x20) <= u'z') {
        size_t end = i;
        while (end < text.size() && (text[end] | 0x20) >= u'a' && (text[end] | 0x20) <= u'z') ++end;
        Latin(text.substr(i, end - i));
        i = end;
      } else {
        // A row of the text (CR LF from GetElementText) is a row of the reading, written "\n".
        const bool rowEnd = c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
        if (rowEnd) units_.push_back({false, u"\\n", {}});
        if (!platform::IsSpace(c)) units_.push_back({false, std::u16string(1, c), {}});
        ++i;
      }
    }
    ApplyToneChanges();
    return {Render(), flags_};
  }

 private:
  // A run of characters cut into dictionary words: the fewest words, and of cuts with as
  // many, the one whose words come latest (说中文 as 说 中文, not 说中 文); a character the
  // dictionary lacks stands alone.
  size_t Run(std::u16string_view text) {
    size_t length = 0;
    while (length < text.size() && IsHan(text[length])) ++length;
    std::vector<size_t> words(length + 1, 0), first(length + 1, 1);
    for (size_t i = length; i-- > 0;) {
      words[i] = SIZE_MAX;
      for (size_t n = 1; n <= length - i && n <= dictionary_.longest(); ++n) {
        if (n > 1 && !dictionary_.Find(text.substr(i, n))) continue;
        if (words[i + n] + 1 < words[i]) {
          words[i] = words[i + n] + 1;
          first[i] = n;
        }
      }
    }
    for (size_t i = 0; i < length; i += first[i]) Word(text.substr(i, first[i]));
    return length;
  }

  void Word(std::u16string_view word) {
    const auto* readings = dictionary_.Find(word);
    if (!readings) {
      flags_.push_back(Utf16ToUtf8(word) + " is not in the dictionary");
      units_.push_back({true, std::u16string(word), {"?5"}, false});
      return;
    }
    Choose(word, *readings);
  }

  void Choose(std::u16string_view word, const std::vector<std::vector<std::string>>& readings) {
    std::vector<std::string> chosen = readings.front();
    std::vector<std::string> distinct;
    for (const auto& reading : readings) {
      std::string key;
      for (const std::string& s : reading) key += Lower(s) + " ";
      if (std::find(distinct.begin(), distinct.end(), key) == distinct.end()) distinct.push_back(key);
    }
    if (word.size() == 1) {
      const auto particle = kParticles.find(word[0]);
      chosen = {particle != kParticles.end() ? particle->second : dictionary_.CommonReading(word[0])};
    } else {
      // A common word before a name: 便宜 pian2 yi5 before Bian4 yi2.
      for (const auto& reading : readings) {
        if (std::islower(static_cast<unsigned char>(reading.front()[0]))) {
          chosen = reading;
          break;
        }
      }
    }
    if (distinct.size() > 1) {
      std::string all;
      for (const std::string& d : distinct) all += (all.empty() ? "" : "| ") + d.substr(0, d.size() - 1);
      flags_.push_back(Utf16ToUtf8(word) + ": " + all);
    }
    units_.push_back({true, std::u16string(word), chosen});
  }

  void Latin(std::u16string_view word) {
    const auto known = kLatinWords.find(platform::AsciiLower(word));
    flags_.push_back(Utf16ToUtf8(word) + ": a Latin word");
    if (known != kLatinWords.end()) {
      units_.push_back({true, std::u16string(word), {known->second}});
      return;
    }
    for (char16_t c : word) units_.push_back({true, std::u16string(1, c), {std::string(1, static_cast<char>(c))}});
  }

  // 一 and 不 as said before the next syllable; 儿 joined to the syllable before it.
  void ApplyToneChanges() {
    struct Place {
      size_t unit, syllable;
    };
    std::vector<Place> places;
    for (size_t u = 0; u < units_.size(); ++u) {
      if (!units_[u].word) {
        places.push_back({u, SIZE_MAX});  // a mark ends the run of syllables
        continue;
      }
      for (size_t s = 0; s < units_[u].syllables.size(); ++s) places.push_back({u, s});
    }
    auto syllableAt = [&](size_t p) -> std::string* {
      if (p >= places.size() || places[p].syllable == SIZE_MAX) return nullptr;
      return &units_[places[p].unit].syllables[places[p].syllable];
    };
    auto characterAt = [&](size_t p) -> char16_t {
      if (p >= places.size() || places[p].syllable == SIZE_MAX) return 0;
      const Unit& unit = units_[places[p].unit];
      return places[p].syllable < unit.text.size() ? unit.text[places[p].syllable] : 0;
    };
    for (size_t p = 0; p < places.size(); ++p) {
      std::string* syllable = syllableAt(p);
      const char16_t c = characterAt(p);
      if (!syllable) continue;
      const std::string* next = syllableAt(p + 1);
      const int nextTone = next ? ToneOf(*next) : 0;
      if (c == u'一' && *syllable == "yi1") {
        const bool ordinal = (p > 0 && kBeforeOrdinalOne.find(characterAt(p - 1)) != std::u16string_view::npos) ||
                             kAfterOrdinalOne.find(characterAt(p + 1)) != std::u16string_view::npos;
        // 个 keeps its fourth tone under 一 even where it is said light (一个 yi2 ge5).
        const bool fourth = nextTone == 4 || (nextTone == 5 && characterAt(p + 1) == u'个');
        if (!ordinal && nextTone != 0) *syllable = fourth ? "yi2" : "yi4";
        flags_.push_back("一 read " + *syllable);
      } else if (c == u'只' && p > 0 && kNumerals.find(characterAt(p - 1)) != std::u16string_view::npos) {
        *syllable = "zhi1";  // the measure word: 一只烤鸭
      } else if (c == u'不' && *syllable == "bu4" && nextTone == 4) {
        *syllable = "bu2";
        flags_.push_back("不 read bu2");
      } else if (c == u'儿' && p > 0 && syllableAt(p - 1)) {
        // 儿 at the end of a dictionary word (这儿 zhe4 r5) or alone after a syllable.
        const bool alone = units_[places[p].unit].text == u"儿";
        if (alone || *syllable == "r5") Join(p - 1, p, syllableAt, alone);
      }
    }
    for (Unit& unit : units_) std::erase(unit.syllables, std::string());
  }

  template <typename At>
  void Join(size_t before, size_t erhua, At syllableAt, bool guessed) {
    std::string* base = syllableAt(before);
    const int tone = ToneOf(*base);
    *base = base->substr(0, base->size() - 1) + "r" + std::to_string(tone);
    syllableAt(erhua)->clear();
    if (guessed) flags_.push_back("儿 joined as erhua: " + *base);
  }

  std::u16string Render() const {
    std::string out;
    bool spaceNext = false;  // a word that follows needs a blank first
    for (const Unit& unit : units_) {
      if (unit.word) {
        if (unit.syllables.empty()) continue;
        if (spaceNext) out += ' ';
        for (const std::string& s : unit.syllables) out += s;
        spaceNext = true;
        continue;
      }
      const std::string mark = Utf16ToUtf8(unit.text);
      if (mark == "[" || mark == "（" || mark == "(") {
        if (spaceNext) out += ' ';
        out += mark;
        spaceNext = false;
      } else if (mark == "\\n") {
        out += mark;
        spaceNext = false;
      } else if (mark == "," || mark == "_" || mark == "." || mark == "]") {
        out += mark;
        spaceNext = mark == "," || mark == "]" || mark == ".";
      } else {
        out += mark;
        spaceNext = true;
      }
    }
    return platform::Utf8ToUtf16(out);
  }

  const ReadingDictionary& dictionary_;
  std::vector<Unit> units_;
  std::vector<std::string> flags_;
};

}  // namespace

bool ReadingDictionary::Load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path.string() + ": cannot be read (run tools/kalimo-content/readings/setup.sh)";
    return false;
  }
  for (std::string row; std::getline(in, row);) {
    const size_t tab = row.find('\t');
    if (tab == std::string::npos || row[0] == '#') continue;
    Add(platform::Utf8ToUtf16(row.substr(0, tab)), std::string_view(row).substr(tab + 1));
  }
  return true;
}

void ReadingDictionary::Add(std::u16string_view word, std::string_view reading) {
  std::vector<std::string> syllables = Split(reading);
  if (syllables.size() != word.size() || !std::all_of(word.begin(), word.end(), [](char16_t c) { return IsHan(c); }))
    return;  // only words of Chinese characters, one syllable each
  for (size_t i = 0; i < word.size(); ++i) ++characterCounts_[word[i]][Lower(syllables[i])];
  words_[std::u16string(word)].push_back(std::move(syllables));
  longest_ = std::max(longest_, word.size());
}

const std::vector<std::vector<std::string>>* ReadingDictionary::Find(std::u16string_view word) const {
  const auto it = words_.find(word);
  return it == words_.end() ? nullptr : &it->second;
}

std::string ReadingDictionary::CommonReading(char16_t character) const {
  const auto it = characterCounts_.find(character);
  if (it == characterCounts_.end()) return "?5";
  return std::max_element(it->second.begin(), it->second.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

DraftedReading DraftReading(const ReadingDictionary& dictionary, std::u16string_view text) {
  std::u16string plain(text);
  StripBraces(plain);
  return Drafter(dictionary).Draft(plain);
}
