// SPDX-License-Identifier: GPL-2.0-or-later
// The game loop's tick slots: tick n is due at start + n / rate, without drift.
// A caller that falls far behind starts a new series instead of catching up in a burst.
// Pure arithmetic on millisecond times, so it can be tested without a clock.
#pragma once

#include <cstdint>

class TickPacer {
 public:
  explicit TickPacer(int ticksPerSecond, double resyncMs = 100.0);

  // The time the next slot is due, for a pass that arrives at now; counts the tick.
  // The first pass, and one that is more than resyncMs late, is due at once.
  double NextSlot(double now);

  std::int64_t Ticks() const { return ticks_; }      // slots handed out
  std::int64_t Resyncs() const { return resyncs_; }  // new series after falling behind
  double FirstSlot() const { return firstSlot_; }    // when the first slot was due
  double LastSlot() const { return lastSlot_; }      // when the latest slot was due
  int Rate() const { return rate_; }
  // The current series: its start and the ticks after its first one.
  double SeriesStart() const { return seriesStart_; }
  std::int64_t SeriesTicks() const { return seriesTicks_; }

 private:
  int rate_;
  double resyncMs_;
  bool started_ = false;
  double seriesStart_ = 0.0;
  std::int64_t seriesTicks_ = 0;
  std::int64_t ticks_ = 0;
  std::int64_t resyncs_ = 0;
  double firstSlot_ = 0.0;
  double lastSlot_ = 0.0;
};
