// The arithmetic of the currency calculator: currencies, conversions by the exchange
// rates, the display's number and the amount text a sentence receives.
#pragma once

#include <string>

#include "device/app/exchange_rates.h"

// Currency codes: none, yuan, euro, dollar.
enum : int { kNoCurrency = -1, kYuan = 0, kEuro = 1, kDollar = 2 };

// 1 euro = `euro` yuan, 1 euro = `euro2` dollars, 1 dollar = `dollar` yuan.
struct ExchangeRates {
  double euro = kDefaultEuro;
  double euro2 = kDefaultEuro2;
  double dollar = kDefaultDollar;
};

// The application's rates, each one that a division may not use replaced by its default.
ExchangeRates CurrentRates();

// `value` in currency `from` converted to currency `to`; unchanged from no currency or to
// the same one.
double ConvertCurrency(double value, int from, int to, const ExchangeRates& rates);

// The calculator shows numbers with two decimals as long as every cent of them is exact:
// below 10^13 in size.
inline constexpr double kDisplayLimit = 1e13;
// "%.2f" of `value` into `text`; false (text unchanged) when the value is not finite or
// not below kDisplayLimit in size.
bool FormatDisplayNumber(double value, std::u16string* text);

// The text that an amount puts into a sentence: " 12.50 euros" with the destination's
// word for yuan, euro or dollar; without a currency " 12" for a whole number (all its
// digits, however large) and " 12.50" otherwise. `value` is finite.
std::u16string FormatAmountText(double value, int currency);
