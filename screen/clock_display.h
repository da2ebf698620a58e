// SPDX-License-Identifier: GPL-2.0-or-later
// The clock display: time of day before the first game, the countdown of
// TimeLeft in the status panel during games.
#pragma once

#include <cstdint>
#include <string>

struct ClockDisplayState {
  std::uint16_t LastSecond = 0;  // seconds of the time of day at the previous ClockTick
  bool operator==(const ClockDisplayState&) const = default;
};
extern ClockDisplayState ClockDisplay;

// Once per pass of the attract loop and the game loop; draws and counts only
// when the second of the time of day has changed since the previous call.
void ClockTick(std::int16_t column, std::int16_t row);

// The texts ClockTick draws: " 9:05:07" and "09:59" / "00:0-".
std::string TimeOfDayText(std::uint16_t hour, std::uint16_t minute, std::uint16_t second);
std::string TimeLeftText(std::int16_t minutes, std::int16_t seconds);
