// SPDX-License-Identifier: GPL-2.0-or-later
// The clock as the command line and the platform's reset set it, not the game.
#pragma once

#include <string_view>

#include "platform/devices/clock.h"

// Reads "YYYY-MM-DD HH:MM:SS.CC" (the --clock option); false if malformed or not a real date.
bool ParseClockText(std::string_view text, CalendarDate& date, TimeOfDay& time);
// The run's start time is read again: clockText ("YYYY-MM-DD HH:MM:SS.CC") if it
// parses, else the host's local time (taken at the first GetTime/GetDate after this).
void ResetClock(std::string_view clockText);
