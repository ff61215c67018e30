#include "platform/ui/format_text.h"

#include <locale.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform::ui {

namespace {

// One numeric conversion of the C library in the "C" locale (a dot whatever the PC's
// language), as long as it comes out: "%.2f" of 1e300 is 304 characters.
template <class T>
std::string FormatNumber(const char* conversion, T value) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  const locale_t previous = uselocale(c);
  std::string out(64, '\0');
  int n = std::snprintf(out.data(), out.size(), conversion, value);
  if (n >= int(out.size())) {
    out.resize(size_t(n) + 1);
    n = std::snprintf(out.data(), out.size(), conversion, value);
  }
  uselocale(previous);
  out.resize(size_t(std::max(n, 0)));
  return out;
}

}  // namespace

std::u16string FormatText(std::u16string_view format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string out;
  for (size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    if (c != u'%') {
      out += c;
      continue;
    }
    // Collect one conversion: flags, width, precision, length, type.
    std::string conversion = "%";
    size_t j = i + 1;
    while (j < format.size() &&
           std::string_view("-+ #0123456789.lhz").find(char(format[j])) != std::string_view::npos && format[j] < 128)
      conversion += char(format[j++]);
    if (j >= format.size()) break;
    char16_t type = format[j];
    i = j;
    if (type == u'%') {
      out += u'%';
    } else if (type == u's') {
      const char16_t* s = va_arg(args, const char16_t*);
      out += s ? s : u"";
    } else {
      conversion += char(type);
      bool isLong = conversion.find('l') != std::string::npos;
      std::string number;
      if (type == u'f' || type == u'g' || type == u'e')
        number = FormatNumber(conversion.c_str(), va_arg(args, double));
      else if (isLong)
        number = FormatNumber(conversion.c_str(), va_arg(args, long));
      else
        number = FormatNumber(conversion.c_str(), va_arg(args, int));
      out.append(number.begin(), number.end());
    }
  }
  va_end(args);
  return out;
}

}  // namespace platform::ui
