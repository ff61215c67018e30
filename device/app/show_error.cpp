/*
 * Formats an error text with an optional string argument and a reason number, then shows it in an
 * OK box with the program title.
 */
#include "device/app/show_error.h"

#include <string>

#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

// printf-style formatting with one string: "%s" takes the argument, "%%" is a percent sign.
std::u16string FormatWithString(std::u16string_view format, std::u16string_view argument) {
  std::u16string text;
  bool used = false;
  // Only the first "%s" takes the argument; later ones and lone percent signs are copied as
  // written. For example, "%s%%%s" with "x" gives "x%%s".
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u'%') {
        text += u'%';
        ++i;
        continue;
      }
      if (format[i + 1] == u's' && !used) {
        text += argument;
        used = true;
        ++i;
        continue;
      }
    }
    text += format[i];
  }
  return text;
}

}  // namespace

void ShowError(std::u16string_view format, const char16_t* argument, int reason) {
  std::u16string text = argument ? FormatWithString(format, argument) : std::u16string(format);
  if (reason > 0) text += u"\n(Raison " + platform::ToText(reason) + u")";
  platform::MessageBox(text, kApplicationTitle, platform::MB_OK);
}
