/*
 * Sorts the command-line words in one pass into switches with their values and a document name.
 */
#include "device/start/command_line.h"

void CKalimoCommandLineInfo::ParseWords(const std::vector<std::u16string>& words) {
  bool valuePending = false;  // the last word was a switch still without its value
  for (const std::u16string& word : words) {
    if (!word.empty() && (word[0] == u'/' || word[0] == u'-')) {
      // A switch followed directly by another switch keeps an empty value, since the new pair
      // starts empty.
      m_switches.emplace_back(word.substr(1), std::u16string());
      valuePending = true;
    } else if (valuePending) {
      m_switches.back().second = word;
      valuePending = false;
    } else if (m_strFileName.empty()) {
      m_strFileName = word;
    }
  }
}
