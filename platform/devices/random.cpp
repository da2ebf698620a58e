// SPDX-License-Identifier: GPL-2.0-or-later
// The random generator of the run-time library.
#include "platform/devices/random.h"

#include "platform/devices/clock.h"

int Random(int n) {
  System.RandSeed = System.RandSeed * 134775813u + 1u;
  // The state has already advanced, so an n of 0 or less still uses up one step of the sequence.
  if (n <= 0) return 0;
  // The shift leaves at most 65535, so a larger n never yields more.
  return static_cast<int>((System.RandSeed >> 16) % static_cast<std::uint32_t>(n));
}

void Randomize() {
  TimeOfDay t = GetTime();
  // At 13:05 this is 13 * 256 + 5 = 3333.
  std::uint32_t low = static_cast<std::uint32_t>(t.hour) * 256u + t.minute;
  std::uint32_t high = static_cast<std::uint32_t>(t.second) * 256u + t.hundredths;
  System.RandSeed = (high << 16) | (low & 0xFFFFu);
}

