#include "device/app/kalimo_app.h"

#include <charconv>
#include <string>

#include "device/app/settings.h"
#include "platform/core/text.h"

int g_nOrigin = ID_LANG_FR;
int g_nDestination = ID_LANG_CN;
bool g_bUserSpeaks = true;

CKalimoApp theApp;

namespace {

// A plain decimal number with a dot, whatever the process locale; 0 when there is none.
double ParseRate(std::u16string_view text) {
  const std::string ascii = platform::Utf16ToUtf8(platform::TrimLeft(text));
  double value = 0;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  return value;
}

}  // namespace

CKalimoApp::CKalimoApp() : m_strDocExt(u".klm") {}

void CKalimoApp::ReadStartupSettings() {
  m_dEuro = ParseRate(ReadSettingString(u"Euro", u"10.00"));
  m_dEuro2 = ParseRate(ReadSettingString(u"Euro2", u"1.3"));
  m_dDollar = ParseRate(ReadSettingString(u"Dollar", u"8.0"));
  g_nOrigin = ReadSettingInt(u"Origine", ID_LANG_FR);
  g_nDestination = ReadSettingInt(u"Destination", ID_LANG_CN);
}
