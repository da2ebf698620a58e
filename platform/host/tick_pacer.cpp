// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/tick_pacer.h"

#include <algorithm>

// Each due time is counted from the start of its series, so rounding errors do not add up; a rate
// of at least 1 keeps the division defined.
TickPacer::TickPacer(int ticksPerSecond, double resyncMs)
    : rate_(std::max(ticksPerSecond, 1)), resyncMs_(resyncMs) {}

double TickPacer::NextSlot(double now) {
  double due = 0.0;
  if (!started_) {
    started_ = true;
    seriesStart_ = now;
    seriesTicks_ = 0;
    due = now;
    firstSlot_ = now;
  } else {
    ++seriesTicks_;
    // At rate 200, seriesTicks_ 3 is due 15 ms after the start.
    due = seriesStart_ + static_cast<double>(seriesTicks_) * 1000.0 / rate_;
    if (now - due > resyncMs_) {
      ++resyncs_;
      seriesStart_ = now;
      seriesTicks_ = 0;
      due = now;
    }
  }
  ++ticks_;
  lastSlot_ = due;
  return due;
}
