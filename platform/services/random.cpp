// The random generator of the run-time library.
#include "platform/services/random.h"

#include "platform/services/clock.h"

// Random and Randomize share this one state, so equal seeds give equal sequences of draws.
std::uint32_t RandSeed = 0;

int Random(int n) {
  // The state moves on even when n <= 0, so such a call still shifts later draws.
  RandSeed = RandSeed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((RandSeed >> 16) % static_cast<std::uint32_t>(n));
}

void Randomize() {
  TimeOfDay t = GetTime();
  std::uint32_t low = static_cast<std::uint32_t>(t.hour) * 256u + t.minute;
  std::uint32_t high = static_cast<std::uint32_t>(t.second) * 256u + t.hundredths;
  RandSeed = (high << 16) | (low & 0xFFFFu);
}

void ResetRandom() { RandSeed = 0; }
