// The progress dialog's percentage for totals of every size.
#include <gtest/gtest.h>

#include "installer/progress_dlg.h"

namespace {

TEST(SetupProgress, StaysBetween0And100ForEveryTotal) {
  struct Case {
    uint64_t pos, lower, upper;
    int percent;
  } cases[] = {
      {0, 0, 600, 0},  // below 1 KB
      {599, 0, 600, 99},
      {600, 0, 600, 100},
      {0, 0, 0, 100},                             // nothing to copy: done at once
      {40000ull * 1024, 0, 80000ull * 1024, 50},  // above 65,535 KB
      {80000ull * 1024, 0, 80000ull * 1024, 100},
      {90000ull * 1024, 0, 80000ull * 1024, 100},  // past the end: never above 100
      {(1ull << 62), 0, (1ull << 63), 50},         // no overflow in the product
      {15, 10, 20, 50},
      {5, 10, 20, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSetupProgressDlg::Percent(c.pos, c.lower, c.upper), c.percent) << c.pos << " of " << c.upper;
}

}  // namespace
