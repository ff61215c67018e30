// Beeps, the wait cursor and text formatting.
#include <QApplication>
#include <QCursor>
#include <cstdarg>
#include <cstdio>

#include "platform/core/message_box.h"
#include "platform/ui/format_text.h"
#include "platform/ui/internal.h"

namespace platform::ui {

namespace {
// Counts every MessageBeep call since start; BeepCount reads it, so a caller can tell a beep was
// asked for without hearing it.
int g_beeps = 0;
bool g_waitCursor = false;
}  // namespace

// The beep type is ignored: every kind makes the same application beep, and the call always
// reports success.
BOOL MessageBeep(UINT) {
  ++g_beeps;
  QApplication::beep();
  return TRUE;
}

int BeepCount() { return g_beeps; }
bool IsWaitCursorShown() { return g_waitCursor; }

void InstallWaitCursorHandler() {
  // The state is recorded before the cursor changes, so IsWaitCursorShown agrees with it. Each
  // show pushes a Qt override cursor and each hide pops one, so shows and hides must pair up.
  platform::SetWaitCursorHandler([](bool show) {
    g_waitCursor = show;
    if (show) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  });
}

// %s takes a char16_t string and prints nothing for null, %% prints a percent sign, f, g and e
// take a double, a conversion with an l takes a long, and any other takes an int. For example,
// "%5.2f" with 3.14159 gives " 3.14".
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
    // The < 128 test stops a wide character whose low byte equals one of these characters from
    // being taken as part of the conversion.
    while (j < format.size() && std::string_view("-+ #0123456789.lhz").find(char(format[j])) != std::string_view::npos && format[j] < 128)
      conversion += char(format[j++]);
    // A % at the end of the format, with no type after it, ends the output there and its
    // conversion is dropped.
    if (j >= format.size()) break;
    char16_t type = format[j];
    i = j;
    if (type == u'%') {
      out += u'%';
    } else if (type == u's') {
      const char16_t* s = va_arg(args, const char16_t*);
      // Flags, width and precision collected for %s are not applied.
      out += s ? s : u"";
    } else {
      // snprintf cuts output longer than 127 characters to fit the buffer.
      char buf[128];
      conversion += char(type);
      bool isLong = conversion.find('l') != std::string::npos;
      if (type == u'f' || type == u'g' || type == u'e') std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, double));
      else if (isLong) std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, long));
      else std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, int));
      // Each byte is widened on its own, which gives the right UTF-16 text for the ASCII that
      // numeric conversions produce.
      for (const char* p = buf; *p; ++p) out += char16_t(static_cast<unsigned char>(*p));
    }
  }
  va_end(args);
  return out;
}

}  // namespace platform::ui
