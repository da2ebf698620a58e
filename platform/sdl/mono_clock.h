// SPDX-License-Identifier: GPL-2.0-or-later
// The monotonic clock the real backend keeps time by, and sleeping on it.
#pragma once

// Milliseconds on the system's monotonic clock (arbitrary origin).
double MonotonicMs();
// Sleeps until the monotonic clock reads ms (returns at once if that has passed).
void SleepUntilMonotonic(double ms);
