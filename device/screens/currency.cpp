/*
 * Converts amounts between yuan, euro and dollar with the application's rates, formats the
 * calculator's display, and builds the amount text that a sentence receives. CurrentRates feeds
 * ConvertCurrency, and its results go to FormatDisplayNumber or FormatAmountText.
 */
#include "device/screens/currency.h"

#include <cmath>

#include "device/app/kalimo_app.h"
#include "platform/ui/format_text.h"

using platform::ui::FormatText;

ExchangeRates CurrentRates() {
  return {UsableRate(theApp.m_dEuro, kDefaultEuro), UsableRate(theApp.m_dEuro2, kDefaultEuro2),
          UsableRate(theApp.m_dDollar, kDefaultDollar)};
}

double ConvertCurrency(double value, int from, int to, const ExchangeRates& rates) {
  // The pair becomes one key, from*3+to. Euro to dollar is 1*3+2 = 5, so 10 euros at euro2 1.1
  // give 11 dollars. Converting a currency to itself falls to the default.
  switch (from * 3 + to) {
    case kYuan * 3 + kEuro: return value / rates.euro;
    case kYuan * 3 + kDollar: return value / rates.dollar;
    case kEuro * 3 + kYuan: return value * rates.euro;
    case kEuro * 3 + kDollar: return value * rates.euro2;
    case kDollar * 3 + kYuan: return value * rates.dollar;
    case kDollar * 3 + kEuro: return value / rates.euro2;
    default: return value;
  }
}

bool FormatDisplayNumber(double value, std::u16string* text) {
  // The test is a negated less-than, so NaN, which compares false, is refused along with values
  // that are too large.
  if (!(std::fabs(value) < kDisplayLimit)) return false;
  *text = FormatText(u"%.2f", value);
  return true;
}

std::u16string FormatAmountText(double value, int currency) {
  static const char16_t* const kWords[] = {u"yuan", u"euro", u"dollar"};
  if (currency >= kYuan && currency <= kDollar) {
    std::u16string word;
    theApp.GetVocabulary(g_nDestination, kWords[currency], word);
    return FormatText(u" %.2f %s", value, word.c_str());
  }
  // "%.0f" rather than a conversion to int: a telephone number of eleven digits stays whole.
  if (value == std::trunc(value)) return FormatText(u" %.0f", value == 0 ? 0.0 : value);
  return FormatText(u" %.2f", value);
}
