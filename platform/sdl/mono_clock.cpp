// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/mono_clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

// Reads the monotonic clock as fractional milliseconds and sleeps to an absolute time on that same
// scale, so a deadline can be a reading plus an offset.
double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

void SleepUntilMonotonic(double ms) {
  // Written as a negation so that NaN returns here too.
  if (!(ms > 0.0)) return;
  timespec until{};
  const double seconds = std::floor(ms / 1000.0);
  until.tv_sec = static_cast<time_t>(seconds);
  // For 1500.25 ms this gives 1 s and 500250000 ns.
  until.tv_nsec = static_cast<long>((ms - seconds * 1000.0) * 1.0e6);
  if (until.tv_nsec >= 1000000000L) {
    until.tv_nsec -= 1000000000L;
    ++until.tv_sec;
  }
  // An absolute deadline: an interrupted sleep resumes towards the same instant.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}
