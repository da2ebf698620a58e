// SPDX-License-Identifier: GPL-2.0-or-later
// The random generator: 32-bit linear congruential, state * 134775813 + 1.
#pragma once

#include "platform/runtime/system.h"  // System.RandSeed

int Random(int n);   // 0 .. n-1 from the new state's high 16 bits (0 when n <= 0)
void Randomize();    // seed from the time of day: hour*256+minute low, second*256+hundredths high
