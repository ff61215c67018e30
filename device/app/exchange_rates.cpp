#include "device/app/exchange_rates.h"

#include <cmath>

#include "platform/core/text.h"

bool IsUsableRate(double rate) { return std::isfinite(rate) && rate > 0; }

double ParseRate(std::u16string_view text, double fallback) {
  return UsableRate(platform::TextToDouble(text), fallback);
}

double UsableRate(double rate, double fallback) { return IsUsableRate(rate) ? rate : fallback; }
