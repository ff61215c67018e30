#include "device/controls/wrap_text.h"

#include <string_view>

#include "device/controls/zet_list_box.h"
#include "platform/ui/gdi.h"

using namespace platform::ui;

namespace {

// The width the rows may take: the client width, less 2 pixels and the scroll bar in the
// kit's scrolling list.
int AvailableWidth(CWnd* window) {
  CRect client;
  window->GetClientRect(&client);
  int width = client.Width();
  if (const auto* list = dynamic_cast<const CZetListBox*>(window)) {
    width -= 2;
    if (list->m_scrollBar.m_hWnd) {
      CRect barClient;
      list->m_scrollBar.GetClientRect(&barClient);
      width -= barClient.Width();
    }
  }
  return width;
}

// Chinese punctuation that closes a phrase never starts a row: the character before it
// goes down with it.
bool ClosesPhrase(char16_t c) {
  return std::u16string_view(u"，。、；：？！）》」』”’").find(c) != std::u16string_view::npos;
}

// A row that would end inside a word ends after the blank before that word instead, so that
// words are not cut; a word longer than the row is still cut, and a choice's run of "_"
// is never moved to the next row by this rule (the choice control is placed by the text
// before the run).
size_t AfterLastBlank(std::u16string_view rest, size_t n) {
  for (size_t i = n; i > 0; --i) {
    if (rest[i - 1] == u'_') return n;
    if (rest[i - 1] == u' ') return i;
  }
  return n;
}

}  // namespace

int WrapTextToWidth(CWnd* window, std::u16string& text) {
  if (text.empty()) return 1;
  const int available = AvailableWidth(window);
  if (available <= 0) return 1;
  CClientDC dc(window);
  CFont* old = dc.SelectObject(window->GetFont());
  auto width = [&](std::u16string_view s) { return dc.GetTextExtent(s).cx; };
  if (width(text) <= available) {
    dc.SelectObject(old);
    return 1;
  }
  std::u16string rest = text, result;
  int rows = 1;
  for (;;) {
    // The longest prefix that fits (a prefix is never narrower than a shorter one), found
    // by halving instead of measuring every prefix.
    size_t n = 0, tooLong = rest.size() + 1;
    while (tooLong - n > 1) {
      const size_t middle = n + (tooLong - n) / 2;
      if (width(std::u16string_view(rest).substr(0, middle)) <= available) n = middle;
      else tooLong = middle;
    }
    if (n == rest.size()) break;
    // Not even one character fits: it takes a row of its own, so that the loop goes on.
    if (n == 0 && rest.size() == 1) break;
    if (n == 0) n = 1;
    if (!result.empty()) {
      result += u'\n';
      ++rows;
    }
    if (n >= 2 && ClosesPhrase(rest[n])) --n;
    if (rest[n] == u'_') {
      size_t start = n;
      while (start > 0 && rest[start - 1] == u'_') --start;
      if (start > 0) n = start;
    } else if (rest[n] != u' ') {
      n = AfterLastBlank(rest, n);
    }
    result.append(rest, 0, n);
    rest.erase(0, n);
  }
  if (!result.empty()) {
    result += u'\n';
    ++rows;
  }
  result += rest;
  text = result;
  dc.SelectObject(old);
  return rows;
}
