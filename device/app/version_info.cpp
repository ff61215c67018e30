/*
 * Reads a module's version resource once into an owned buffer, which the destructor frees. It
 * copies the fixed file version and five product strings out of that buffer. QueryString looks
 * each string up under the given language with code page 04b0. The constructor falls back to
 * QueryString's one-argument form whenever the language-specific value is empty.
 */
#include "device/app/version_info.h"

#include <cstring>

#include "platform/ui/version_resource.h"

using namespace platform::ui;

CVersionInfo::CVersionInfo(std::u16string_view modulePath, std::u16string_view language) {
  uint32_t size = GetFileVersionInfoSize(modulePath);
  if (size == 0) return;
  m_pData = new uint8_t[size];
  if (!GetFileVersionInfo(modulePath, size, m_pData)) {
    delete[] m_pData;
    m_pData = nullptr;
    return;
  }
  const void* fixed = nullptr;
  uint32_t length = 0;
  // The fixed block is copied only when it is at least one full VS_FIXEDFILEINFO long; otherwise
  // the version fields are left untouched.
  if (VerQueryValue(m_pData, u"\\", &fixed, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, fixed, sizeof info);
    m_dwFileVersionMS = info.dwFileVersionMS;
    m_dwFileVersionLS = info.dwFileVersionLS;
  }
  auto query = [&](std::u16string_view name) {
    std::u16string value = QueryString(name, language);
    return value.empty() ? QueryString(name) : value;
  };
  m_strProductName = query(u"ProductName");
  m_strFileDescription = query(u"FileDescription");
  m_strCompanyName = query(u"CompanyName");
  m_strLegalCopyright = query(u"LegalCopyright");
  m_strLegalTrademarks = query(u"LegalTradeMarks");
}

CVersionInfo::~CVersionInfo() { delete[] m_pData; }

std::u16string CVersionInfo::QueryString(std::u16string_view name, std::u16string_view language) const {
  if (!m_pData) return {};
  std::u16string path = u"\\StringFileInfo\\" + std::u16string(language) + u"04b0\\" + std::u16string(name);
  const void* value = nullptr;
  uint32_t length = 0;
  if (!VerQueryValue(m_pData, path, &value, &length) || length == 0) return {};
  // The last of the length characters is dropped as the terminating zero; a length of 0 was
  // already turned away above.
  std::u16string out(length - 1, u'\0');
  std::memcpy(out.data(), value, (length - 1) * sizeof(char16_t));
  return out;
}
