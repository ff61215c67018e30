/*
 * ParseRate chains RateText, the platform number conversion and UsableRate, so typed or stored
 * text becomes a rate or its fallback.
 */
#include "device/app/exchange_rates.h"

#include <algorithm>
#include <cmath>

#include "platform/core/text.h"

// NaN and infinities fail isfinite; zero and negatives fail the comparison.
bool IsUsableRate(double rate) { return std::isfinite(rate) && rate > 0; }

std::u16string RateText(std::u16string_view typed) {
  std::u16string text = platform::Trim(typed);
  std::replace(text.begin(), text.end(), u',', u'.');
  return text;
}

double ParseRate(std::u16string_view text, double fallback) {
  return UsableRate(platform::TextToDouble(RateText(text)), fallback);
}

double UsableRate(double rate, double fallback) { return IsUsableRate(rate) ? rate : fallback; }
