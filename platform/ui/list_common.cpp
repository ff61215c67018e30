/*
 * Two case-insensitive helpers reach rows only through textAt: one finds the insertion point that
 * keeps a list sorted, the other searches from after an index and wraps.
 */
#include "platform/ui/list_common.h"

namespace platform::ui {

int SortedPosition(int count, const QString& s, const std::function<QString(int)>& textAt) {
  int pos = count;
  while (pos > 0 && QString::compare(textAt(pos - 1), s, Qt::CaseInsensitive) > 0) --pos;
  return pos;
}

int FindInList(int count, int start, const QString& s, bool exact, const std::function<QString(int)>& textAt) {
  if (count <= 0) return -1;
  int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int k = 0; k < count; ++k) {
    // Indices are taken mod count, so the row at start is checked last: with count 4 and start 2,
    // the order is 3, 0, 1, 2.
    int i = (first + k) % count;
    QString t = textAt(i);
    bool hit = exact ? QString::compare(t, s, Qt::CaseInsensitive) == 0 : t.startsWith(s, Qt::CaseInsensitive);
    if (hit) return i;
  }
  return -1;
}

}  // namespace platform::ui
