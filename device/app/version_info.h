// The version information of an executable, read from its version resource.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CVersionInfo {
 public:
  // Reads everything at once, the strings from the table of `language` (four hexadecimal
  // digits, "0409" English), each missing one from the French table; a file without a
  // version resource gives empty strings and version 0.
  explicit CVersionInfo(std::u16string_view modulePath, std::u16string_view language = kFrenchTable);
  ~CVersionInfo();
  CVersionInfo(const CVersionInfo&) = delete;
  CVersionInfo& operator=(const CVersionInfo&) = delete;

  static constexpr char16_t kFrenchTable[] = u"040c";

  // A string value of the table of `language` in UTF-16 (04b0); empty when missing.
  std::u16string QueryString(std::u16string_view name, std::u16string_view language = kFrenchTable) const;

  std::u16string m_strProductName;
  std::u16string m_strFileDescription;
  std::u16string m_strCompanyName;
  std::u16string m_strLegalCopyright;
  std::u16string m_strLegalTrademarks;
  uint32_t m_dwFileVersionMS = 0;
  uint32_t m_dwFileVersionLS = 0;
  uint8_t* m_pData = nullptr;  // the whole version resource, owned
};
