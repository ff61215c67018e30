#include "device/app/kalimo_app.h"

#include "device/app/exchange_rates.h"
#include "device/app/settings.h"

int g_nOrigin = ID_LANG_FR;
int g_nDestination = ID_LANG_CN;
bool g_bUserSpeaks = true;

CKalimoApp theApp;

CKalimoApp::CKalimoApp() : m_strDocExt(u".klm") {}

void CKalimoApp::ReadStartupSettings() {
  // A rate that no division may use (0, negative, not a number) takes its default.
  m_dEuro = ParseRate(ReadSettingString(u"Euro", u""), kDefaultEuro);
  m_dEuro2 = ParseRate(ReadSettingString(u"Euro2", u""), kDefaultEuro2);
  m_dDollar = ParseRate(ReadSettingString(u"Dollar", u""), kDefaultDollar);
  g_nOrigin = ReadSettingInt(u"Origine", ID_LANG_FR);
  g_nDestination = ReadSettingInt(u"Destination", ID_LANG_CN);
}
