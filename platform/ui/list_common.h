// What list boxes and combo boxes share: where a string goes in a sorted list, and the
// search that starts after an index and wraps, ignoring case.
#pragma once

#include <QString>
#include <functional>

namespace platform::ui {

// Position of `s` in a list kept sorted without regard to case (after equal entries).
int SortedPosition(int count, const QString& s, const std::function<QString(int)>& textAt);
// Index of the first entry after `start` (-1: from the first) equal to `s` (exact) or
// beginning with it, ignoring case; -1 when none.
int FindInList(int count, int start, const QString& s, bool exact, const std::function<QString(int)>& textAt);

}  // namespace platform::ui
