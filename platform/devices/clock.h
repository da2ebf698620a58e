// SPDX-License-Identifier: GPL-2.0-or-later
// Time services: delay, time of day, date. The clock is the backend's (real or
// virtual); the wall clock is the run's start time plus the run's milliseconds.
#pragma once

#include <cstdint>

struct TimeOfDay {
  std::uint16_t hour, minute, second, hundredths;
};
struct CalendarDate {
  std::uint16_t year, month, day, weekday;  // weekday 0 = Sunday
};

void Delay(unsigned ms);   // waits that many milliseconds
TimeOfDay GetTime();       // also a look at the input for scripted runs
CalendarDate GetDate();    // the date that goes with GetTime (past midnight it is the next day)

// Milliseconds since the run started, on the backend's clock (no input look).
double RunMilliseconds();

// Waiting, as the game's loops do it (the backend pumps input and presents the screen):
void Pace();  // once per pass of the game loop: the next tick slot
void Idle();  // once per pass of any loop that waits for the player: about 1 ms
