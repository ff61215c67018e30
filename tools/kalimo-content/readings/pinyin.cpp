/*
 * Handles tone-numbered pinyin. It tests letters against the fixed syllable list or against an
 * initial and final shape, and splits a reading into syllables, Latin words and marks. It splits
 * Chinese text into Han characters, digit runs, Latin words and marks, and spells digit runs as
 * syllables. It also moves erhua tones before the r for espeak. The syllable, initial and final
 * sets are each built once, on first use, and hold views into the constexpr lists.
 */
#include "tools/kalimo-content/readings/pinyin.h"

#include <algorithm>
#include <set>

namespace {

// Every syllable of Mandarin, without tones (interjections m, n, ng, hm included).
constexpr std::string_view kSyllables =
    "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang cao ce cen ceng "
    "cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang chui chun chuo ci cong cou cu "
    "cuan cui cun cuo da dai dan dang dao de dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo e "
    "ei en eng er fa fan fang fei fen feng fo fou fu ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan "
    "guang gui gun guo ha hai han hang hao he hei hen heng hm hng hong hou hu hua huai huan huang hui hun huo ji jia "
    "jian jiang jiao jie jin jing jiong jiu ju juan jue jun ka kai kan kang kao ke kei ken keng kong kou ku kua kuai "
    "kuan kuang kui kun kuo la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu "
    "luan lun luo lv lve m ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu n na nai nan "
    "nang nao ne nei nen neng ng ni nian niang niao nie nin ning niu nong nou nu nuan nuo nv nve o ou pa pai pan pang "
    "pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao qie qin qing qiong qiu qu quan que "
    "qun ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo sa sai san sang sao se sen seng sha shai shan "
    "shang shao she shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun "
    "suo ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng "
    "wo wu xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo yong you yu "
    "yuan yue yun za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu "
    "zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo";

constexpr std::string_view kInitials = "b p m f d t n l g k h j q x zh ch sh r z c s y w";
// A final is looked for after no initial or an initial of one or two letters, so "zhuang" is found
// as "zh" and "uang".
constexpr std::string_view kFinals =
    "a o e i u v ai ei ao ou an en ang eng ong er ia ie iao iu ian in iang ing iong ua uo uai ui uan un uang ueng ve "
    "ue van vn";

// Splits at each single blank; the views point into the list, so it must outlive the set, as the
// constexpr lists do.
std::set<std::string_view> Words(std::string_view list) {
  std::set<std::string_view> words;
  while (!list.empty()) {
    const size_t blank = list.find(' ');
    words.insert(list.substr(0, blank));
    list.remove_prefix(blank == std::string_view::npos ? list.size() : blank + 1);
  }
  return words;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::string Lower(std::u16string_view letters) {
  std::string out;
  // Setting bit 0x20 lower-cases ASCII letters only, and callers pass only runs of letters.
  for (char16_t c : letters) out += static_cast<char>(c | 0x20);
  return out;
}

// Indexed by the digit's value.
constexpr const char* kDigitNames[] = {"ling2", "yi1", "er4", "san1", "si4", "wu3", "liu4", "qi1", "ba1", "jiu3"};

// A number below ten thousand; `whole` when nothing comes before it (10 as shi2, not yi1 shi2).
void AppendBelowTenThousand(int n, bool whole, std::vector<std::string>* out) {
  constexpr const char* kUnits[] = {"qian1", "bai3", "shi2"};
  constexpr int kValues[] = {1000, 100, 10};
  bool zero = false;
  // With whole true, nothing has started, so a leading 1 in the tens is not said and 15 gives shi2
  // wu3.
  bool started = !whole;
  for (int i = 0; i < 3; ++i) {
    const int digit = n / kValues[i] % 10;
    if (digit == 0) {
      // A ling2 is owed only after a digit has been said and while something nonzero remains
      // below. 1005 gives yi4 qian1 ling2 wu3, and 1500 gives yi4 qian1 wu3 bai3, with no ling2.
      zero = started && n % kValues[i] != 0;
      continue;
    }
    if (zero) out->push_back("ling2");
    zero = false;
    // 10 to 19 alone are shi2 ..., and 一 changes its tone before bai3 and qian1.
    if (!(i == 2 && digit == 1 && !started)) out->push_back(digit == 1 ? (i == 2 ? "yi1" : "yi4") : kDigitNames[digit]);
    out->push_back(kUnits[i]);
    started = true;
  }
  if (n % 10 != 0) {
    if (zero) out->push_back("ling2");
    out->push_back(kDigitNames[n % 10]);
  }
}

}  // namespace

// Base "zher" with tone 4 gives "zher4".
std::string Syllable::Plain() const { return base + std::to_string(tone); }

bool IsMandarinSyllable(std::string_view base) {
  static const std::set<std::string_view> syllables = Words(kSyllables);
  if (syllables.count(base) != 0) return true;
  // An erhua form is a base of more than one letter ending in r, not "er", whose letters without
  // the r are a syllable: "zher" is accepted through "zhe".
  return base.size() > 1 && base.back() == 'r' && base != "er" && syllables.count(base.substr(0, base.size() - 1)) != 0;
}

bool IsPinyinShaped(std::string_view base) {
  static const std::set<std::string_view> initials = Words(kInitials), finals = Words(kFinals);
  // The erhua r is removed here as in IsMandarinSyllable, so "fair" is tested as "fai".
  if (base.size() > 1 && base.back() == 'r' && base != "er") base.remove_suffix(1);
  // The final must be nonempty, so an empty base returns false. For "fai", no initial leaves
  // "fai", which is not a final, but "f" leaves "ai", which is.
  for (size_t length = 0; length <= 2 && length < base.size(); ++length) {
    if ((length == 0 || initials.count(base.substr(0, length)) != 0) && finals.count(base.substr(length)) != 0)
      return true;
  }
  return false;
}

std::vector<ReadingToken> TokenizeReading(std::u16string_view reading) {
  std::vector<ReadingToken> tokens;
  bool wordStart = true;
  for (size_t i = 0; i < reading.size();) {
    const char16_t c = reading[i];
    if (c == u' ') {
      wordStart = true;
      ++i;
      continue;
    }
    // Any other unit is a one-unit mark, and whatever follows it starts a word.
    if (!IsAsciiLetter(c) && !IsDigit(c)) {
      tokens.push_back({ReadingToken::kMark, std::u16string(1, c), {}, wordStart});
      wordStart = true;
      ++i;
      continue;
    }
    // A word: syllables each ending in its tone, or Latin letters.
    size_t end = i;
    while (end < reading.size() && (IsAsciiLetter(reading[end]) || IsDigit(reading[end]))) ++end;
    const std::u16string_view word = reading.substr(i, end - i);
    std::vector<ReadingToken> syllables;
    bool wellFormed = true;
    for (size_t start = 0; start < word.size();) {
      size_t letters = start;
      while (letters < word.size() && IsAsciiLetter(word[letters])) ++letters;
      // A syllable is at least one letter, then a digit 1 to 5 that ends the word or is followed
      // by a letter. "di4tie3" gives "di4" and "tie3", and in "di45" the 5 makes the rest
      // ill-formed.
      const bool toned = letters > start && letters < word.size() && word[letters] >= u'1' && word[letters] <= u'5' &&
                         (letters + 1 == word.size() || IsAsciiLetter(word[letters + 1]));
      if (!toned) {
        // A run of letters alone is a Latin word only when it is the whole word: "di4tie" is
        // ill-formed, and "A" is Latin.
        wellFormed = letters == word.size() && syllables.empty();  // a Latin word
        break;
      }
      // The token's text keeps the tone digit, the base is lower-cased, and only a word's first
      // syllable can start a word.
      ReadingToken token{ReadingToken::kSyllable,
                         std::u16string(word.substr(start, letters + 1 - start)),
                         {Lower(word.substr(start, letters - start)), word[letters] - u'0'},
                         syllables.empty() && wordStart};
      syllables.push_back(std::move(token));
      start = letters + 1;
    }
    if (!wellFormed) {
      tokens.push_back({ReadingToken::kMark, u"?" + std::u16string(word), {}, wordStart});
    } else if (syllables.empty()) {
      tokens.push_back({ReadingToken::kLatin, std::u16string(word), {}, wordStart});
    } else {
      tokens.insert(tokens.end(), syllables.begin(), syllables.end());
    }
    // A word runs to the next blank or mark. A mark right after a word therefore has startsWord
    // false, while a blank sets it again.
    wordStart = false;
    i = end;
  }
  return tokens;
}

bool IsHan(char16_t c) {
  // The CJK unified ideographs, their extension A and the compatibility ideographs, plus 〇. A
  // character outside the BMP arrives as two surrogate units, and each becomes a mark.
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || c == u'〇';
}

std::vector<TextToken> TokenizeChinese(std::u16string_view text) {
  std::vector<TextToken> tokens;
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    size_t end = i + 1;
    TextToken::Kind kind = TextToken::kMark;
    if (IsHan(c)) {
      kind = TextToken::kHan;
    } else if (IsDigit(c)) {
      kind = TextToken::kDigits;
      // A decimal point inside a number is part of it.
      while (end < text.size() &&
             (IsDigit(text[end]) || (text[end] == u'.' && end + 1 < text.size() && IsDigit(text[end + 1]))))
        ++end;
    } else if (IsAsciiLetter(c)) {
      kind = TextToken::kLatin;
      while (end < text.size() && IsAsciiLetter(text[end])) ++end;
    } else if (c == u' ') {
      ++i;
      continue;
    }
    tokens.push_back({kind, std::u16string(text.substr(i, end - i))});
    i = end;
  }
  return tokens;
}

std::vector<std::string> NumberReading(std::u16string_view digits) {
  std::vector<std::string> out;
  // Up to four digits with no point, and no leading zero unless alone, are read as a number. "007"
  // and "12345" are read digit by digit, the second as yao1 er4 san1 si4 wu3.
  const bool number =
      digits.size() <= 4 && digits.find(u'.') == std::u16string_view::npos && (digits.size() == 1 || digits[0] != u'0');
  if (number) {
    const int n = std::stoi(std::string(digits.begin(), digits.end()));
    if (n == 0) return {"ling2"};
    AppendBelowTenThousand(n, true, &out);
    return out;
  }
  for (char16_t c : digits) out.push_back(c == u'.' ? "dian3" : c == u'1' ? "yao1" : kDigitNames[c - u'0']);
  return out;
}

std::vector<std::vector<std::string>> NumberReadings(std::u16string_view digits) {
  // The usual reading comes first, then digit by digit with 1 as yi1 and as yao1. That makes three
  // candidates, and two may be equal, as they are for "12345".
  std::vector<std::vector<std::string>> readings{NumberReading(digits)};
  for (const char* one : {"yi1", "yao1"}) {
    std::vector<std::string> spelt;
    for (char16_t c : digits) spelt.push_back(c == u'.' ? "dian3" : c == u'1' ? one : kDigitNames[c - u'0']);
    readings.push_back(std::move(spelt));
  }
  return readings;
}

std::u16string PinyinForEspeak(std::u16string_view reading) {
  std::u16string out(reading);
  for (size_t i = 0; i < out.size(); ++i) {
    // Only a tone digit with an r (of either case) just before it and at least two units before it
    // is looked at.
    if (out[i] < u'1' || out[i] > u'5' || i < 2 || (out[i - 1] | 0x20) != u'r') continue;
    size_t start = i - 1;
    while (start > 0 && IsAsciiLetter(out[start - 1])) --start;
    if (IsMandarinSyllable(Lower(std::u16string_view(out).substr(start, i - start))) &&
        Lower(std::u16string_view(out).substr(start, i - start)) != "er" && i - start > 1) {
      std::swap(out[i - 1], out[i]);
    }
  }
  return out;
}
