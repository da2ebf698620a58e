// SPDX-License-Identifier: GPL-2.0-or-later
// Tick slots of the game loop on a clock the test moves.
#include <gtest/gtest.h>

#include "platform/host/tick_pacer.h"

namespace {

TEST(TickPacer, SlotsFollowTheRateWithoutDrift) {
  TickPacer pacer(200);
  EXPECT_DOUBLE_EQ(pacer.NextSlot(1000.0), 1000.0) << "the first pass goes at once";
  // Each pass arrives a little after its slot; the slots stay on the 5 ms grid.
  double now = 1000.0;
  for (int n = 1; n <= 1000; ++n) {
    const double due = pacer.NextSlot(now + 0.3);
    EXPECT_DOUBLE_EQ(due, 1000.0 + 5.0 * n);
    now = due + 0.07;  // the sleep overshoots slightly
  }
  EXPECT_EQ(pacer.Ticks(), 1001);
  EXPECT_EQ(pacer.Resyncs(), 0);
}

TEST(TickPacer, ASmallDelayIsCaughtUpALargeOneStartsAfresh) {
  TickPacer pacer(100);
  pacer.NextSlot(0.0);
  // 50 ms late: the missed slots are due at once, then the grid goes on.
  EXPECT_DOUBLE_EQ(pacer.NextSlot(60.0), 10.0);
  EXPECT_DOUBLE_EQ(pacer.NextSlot(60.0), 20.0);
  EXPECT_EQ(pacer.Resyncs(), 0);
  // A pause of two seconds (a dialog): a new series from now, no burst of ticks.
  EXPECT_DOUBLE_EQ(pacer.NextSlot(2000.0), 2000.0);
  EXPECT_EQ(pacer.Resyncs(), 1);
  EXPECT_DOUBLE_EQ(pacer.NextSlot(2000.5), 2010.0);
  EXPECT_DOUBLE_EQ(pacer.SeriesStart(), 2000.0);
  EXPECT_EQ(pacer.SeriesTicks(), 1);
}

}  // namespace
