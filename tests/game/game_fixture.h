// SPDX-License-Identifier: GPL-2.0-or-later
// Shared start-up for the game tests: a clean EGA screen and clean records, the
// stars and the ball put where a test wants them, and the screen's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/new_game.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "support/pixels.h"
#include "support/screen_fixture.h"

// Puts the ball at an exact position with a velocity, rounded as a step would.
inline void PutBall(double x, double y, double vx, double vy, std::int16_t reach = 7) {
  Ball.exactX = x;
  Ball.exactY = y;
  Ball.x = static_cast<std::int16_t>(RoundHalfAway(x));
  Ball.y = static_cast<std::int16_t>(RoundHalfAway(y));
  Ball.vx = vx;
  Ball.vy = vy;
  Ball.reach = reach;
}
