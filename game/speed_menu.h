// SPDX-License-Identifier: GPL-2.0-or-later
// The ball-speed menu shown at the start of every game.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/runtime/range_check.h"

// One line of the menu and the settings it applies.
struct SpeedChoice {
  std::string_view text;
  std::int16_t ballDelay;
  std::int16_t starsInPlay;
};

extern const CheckedArray<SpeedChoice, 1, 8> SpeedChoices;

// Lets the player pick a line: sets BallDelay, StarsInPlay, PointsFactor, SpeedLevel
// (or AskAgain on ESC; "z" leaves with BallDelay 0 and the rest unchanged).
void ChooseBallSpeed();
