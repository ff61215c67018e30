// The three exchange rates of the currency calculator: their settings, their defaults and
// what counts as a rate.
#pragma once

#include <string_view>

// 1 euro = m_dEuro yuan, 1 euro = m_dEuro2 dollars, 1 dollar = m_dDollar yuan.
inline constexpr double kDefaultEuro = 10.0;
inline constexpr double kDefaultEuro2 = 1.3;
inline constexpr double kDefaultDollar = 8.0;

// A rate that a division may use: finite and above zero.
bool IsUsableRate(double rate);
// The number of a rate's text (the C library's conversion, a dot whatever the locale);
// `fallback` when that is not a usable rate (0, negative, not a number, infinite).
double ParseRate(std::u16string_view text, double fallback);
// `rate` when usable, else `fallback`.
double UsableRate(double rate, double fallback);
