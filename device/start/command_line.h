// The program's command line as the framework's parser reads it: switches ("/" or "-"
// first) with the plain word that follows each, and the first other plain word, the name
// of a document.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CKalimoCommandLineInfo {
 public:
  void ParseWords(const std::vector<std::u16string>& words);

  // Each switch without its "/" or "-", and its value (empty when none followed).
  std::vector<std::pair<std::u16string, std::u16string>> m_switches;
  std::u16string m_strFileName;  // empty when the command line names no document
};
