// The three exchange rates of the currency calculator: their settings, their defaults and
// what counts as a rate.
#pragma once

#include <string>
#include <string_view>

// 1 euro = m_dEuro yuan, 1 euro = m_dEuro2 dollars, 1 dollar = m_dDollar yuan. The defaults
// come from one set of rates, so that a conversion gives the same amount whichever way it
// goes (yuan to dollars directly or through euros).
inline constexpr double kDefaultEuro = 10.0;
inline constexpr double kDefaultDollar = 8.0;
inline constexpr double kDefaultEuro2 = kDefaultEuro / kDefaultDollar;

// The largest rate a field takes: a dollar above 99 yuan is surely a typing error.
inline constexpr int kMaxEuroRate = 999;
inline constexpr int kMaxEuro2Rate = 999;
inline constexpr int kMaxDollarRate = 99;

// A rate that a division may use: finite and above zero.
bool IsUsableRate(double rate);
// A rate's text as typed, with a decimal comma ("1,5") written as the point that the
// settings and the conversion read ("1.5").
std::u16string RateText(std::u16string_view typed);
// The number of a rate's text (the C library's conversion; a decimal comma counts as the
// point); `fallback` when that is not a usable rate (0, negative, not a number, infinite).
double ParseRate(std::u16string_view text, double fallback);
// `rate` when usable, else `fallback`.
double UsableRate(double rate, double fallback);
