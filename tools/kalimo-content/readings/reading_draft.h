// Drafts the reading of a Chinese text from a dictionary with word-level readings:
// longest-match segmentation, then the tone changes of 一 and 不, erhua and numbers.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ReadingDictionary {
 public:
  // Rows "word<TAB>reading", the reading's syllables separated by blanks ("地铁\tdi4 tie3"),
  // one row per reading of a word (setup.sh writes them from CC-CEDICT).
  bool Load(const std::filesystem::path& path, std::string* error);
  void Add(std::u16string_view word, std::string_view reading);

  // The readings of a word, each a list of syllables, in the dictionary's order; null when
  // the word is not in it.
  const std::vector<std::vector<std::string>>* Find(std::u16string_view word) const;
  // The reading a single character has in most of the dictionary's words.
  std::string CommonReading(char16_t character) const;
  size_t longest() const { return longest_; }

 private:
  std::map<std::u16string, std::vector<std::vector<std::string>>, std::less<>> words_;
  std::map<char16_t, std::map<std::string, int>> characterCounts_;
  size_t longest_ = 1;
};

struct DraftedReading {
  std::u16string reading;
  // Why the draft needs a look: a word or character with more than one reading, 一 or 不
  // changed by rule, a 儿 joined as erhua outside a dictionary word, a character the
  // dictionary lacks, a Latin word. Empty: the dictionary had one reading for everything.
  std::vector<std::string> flags;
};

// The reading of a text as GetElementText gives it: notes {...} left out, choice groups,
// gaps ("..." and "___") and punctuation kept where the text has them.
DraftedReading DraftReading(const ReadingDictionary& dictionary, std::u16string_view text);
