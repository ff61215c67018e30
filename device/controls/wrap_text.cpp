#include "device/controls/wrap_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "device/controls/zet_list_box.h"
#include "platform/ui/gdi.h"

using namespace platform::ui;

namespace {

// Chinese punctuation that closes a phrase never starts a row: the character before it
// goes down with it.
bool ClosesPhrase(char16_t c) {
  return std::u16string_view(u"，。、；：？！）》」』”’").find(c) != std::u16string_view::npos;
}

// Chinese characters (and the other wide scripts) may be broken between; a run of Latin
// letters, digits and signs inside them ("14:30", "WiFi") is a word.
bool IsWide(char16_t c) { return c >= 0x2E80; }

// A row that would end inside a word ends before that word instead (after its blank, or
// after the wide character before it), so that words are not cut; a word longer than the
// row is still cut, and a choice's run of "_" is never moved to the next row by this rule
// (the choice control is placed by the text before the run).
size_t BeforeCutWord(std::u16string_view rest, size_t n) {
  for (size_t i = n; i > 0; --i) {
    if (rest[i - 1] == u'_') return n;
    if (rest[i - 1] == u' ' || IsWide(rest[i - 1]) || IsWide(rest[i])) return i;
  }
  return n;
}

// The longest prefix of `size` characters that fits (a prefix is never narrower than a
// shorter one; the empty prefix fits). The search starts at `guess` and moves out by
// doubling steps until it brackets the answer, then halves the bracket, so that a good
// guess costs two measurements.
template <class Fits>
size_t LongestFit(size_t size, size_t guess, Fits fits) {
  size_t n = std::min(guess, size), tooLong = size + 1;
  if (fits(n)) {
    for (size_t step = 1; n + step <= size; step *= 2) {
      if (!fits(n + step)) {
        tooLong = n + step;
        break;
      }
      n += step;
    }
  } else {
    tooLong = n;
    n = 0;
    for (size_t step = 1; step < tooLong; step *= 2) {
      if (fits(tooLong - step)) {
        n = tooLong - step;
        break;
      }
      tooLong -= step;
    }
  }
  while (tooLong - n > 1) {
    const size_t middle = n + (tooLong - n) / 2;
    if (fits(middle))
      n = middle;
    else
      tooLong = middle;
  }
  return n;
}

}  // namespace

int WrapWidth(CWnd* window) {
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

int WrapTextToWidth(CWnd* window, std::u16string& text) {
  if (text.empty()) return 1;
  const int available = WrapWidth(window);
  if (available <= 0) return 1;
  CClientDC dc(window);
  CFont* old = dc.SelectObject(window->GetFont());
  auto fits = [&](std::u16string_view s) { return dc.GetTextExtent(s).cx <= available; };
  if (fits(text)) {
    dc.SelectObject(old);
    return 1;
  }
  // The characters' own widths, added up, guess where each row ends; only the prefixes
  // around that guess are measured as drawn (kerning and joined letters make the drawn
  // width differ a little from the sum).
  std::vector<int> sums(text.size() + 1, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    int w = 0;
    dc.GetCharWidth(text[i], text[i], &w);
    sums[i + 1] = sums[i] + w;
  }
  std::u16string result;
  size_t start = 0;
  int rows = 1;
  for (;;) {
    const std::u16string_view rest = std::u16string_view(text).substr(start);
    const auto first = sums.begin() + std::ptrdiff_t(start);
    const size_t guess = size_t(std::upper_bound(first, sums.end(), *first + available) - first) - 1;
    size_t n = LongestFit(rest.size(), guess, [&](size_t k) { return fits(rest.substr(0, k)); });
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
      size_t runStart = n;
      while (runStart > 0 && rest[runStart - 1] == u'_') --runStart;
      if (runStart > 0) n = runStart;
    } else if (rest[n] == u' ') {
      // The blanks at the break end this row: the next one starts with its word.
      while (n < rest.size() && rest[n] == u' ') ++n;
    } else {
      n = BeforeCutWord(rest, n);
    }
    result.append(rest.substr(0, n));
    start += n;
  }
  if (start < text.size()) {
    if (!result.empty()) {
      result += u'\n';
      ++rows;
    }
    result.append(std::u16string_view(text).substr(start));
  }
  text = std::move(result);
  dc.SelectObject(old);
  return rows;
}
