// SPDX-License-Identifier: GPL-2.0-or-later
// Tick slots of the game loop on a clock the test moves.
#include <gtest/gtest.h>

#include "platform/host/tick_pacer.h"

#include <cstdint>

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

// At a rate whose period is no whole number of milliseconds, each slot is worked out from its
// own number: after ten thousand ticks the slot is where the rate puts it, to the last bit.
TEST(TickPacer, AFractionalPeriodAccumulatesNoRounding) {
  TickPacer pacer(60);
  const double start = 12345.678;
  pacer.NextSlot(start);
  double due = start;
  for (int n = 1; n <= 10000; ++n) due = pacer.NextSlot(due + 0.5);
  EXPECT_EQ(due, start + 10000 * 1000.0 / 60);
  EXPECT_EQ(pacer.Resyncs(), 0);
}

// Up to 100 ms behind its slot a pass is caught up; further behind it starts a new series.
TEST(TickPacer, TheResyncComesAfterMoreThanAHundredMilliseconds) {
  struct Case {
    const char* name;
    double lateMs;  // how far behind its slot the second pass comes
    double due;     // when that slot is due
    std::int64_t resyncs;
  };
  const Case cases[] = {
      {"on time", 0.0, 1005.0, 0},
      {"just under", 99.9, 1005.0, 0},
      {"exactly 100 ms", 100.0, 1005.0, 0},
      {"just over", 100.1, 1105.1, 1},
      {"a second", 1000.0, 2005.0, 1},
  };
  for (const Case& c : cases) {
    TickPacer pacer(200);
    pacer.NextSlot(1000.0);
    EXPECT_DOUBLE_EQ(pacer.NextSlot(1005.0 + c.lateMs), c.due) << c.name;
    EXPECT_EQ(pacer.Resyncs(), c.resyncs) << c.name;
    // The next slot follows the series the pass is in.
    EXPECT_DOUBLE_EQ(pacer.NextSlot(c.due), c.due + 5.0) << c.name;
  }
}

TEST(TickPacer, ARateBelowOneCountsAsOne) {
  TickPacer pacer(0);
  EXPECT_EQ(pacer.Rate(), 1);
  pacer.NextSlot(0.0);
  EXPECT_DOUBLE_EQ(pacer.NextSlot(0.0), 1000.0);
}

}  // namespace
