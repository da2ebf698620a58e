// The random generator: 32-bit linear congruential, state * 134775813 + 1.
#pragma once

#include <cstdint>

extern std::uint32_t RandSeed;
int Random(int n);   // 0 .. n-1 from the new state's high 16 bits (0 when n <= 0)
void Randomize();    // seed from the time of day: hour*256+minute low, second*256+hundredths high
void ResetRandom();  // RandSeed back to 0
