// Shared start-up for the game tests: a clean EGA screen and clean records, the
// stars and the ball put where a test wants them, and the screen's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "records/records.h"
#include "screen/geometry.h"
#include "support/clean_game.h"
#include "support/pixels.h"

// The star records as a new game leaves them (all out of play).
inline void ResetStarsAsNewGame() {
  StarDivider = 0;
  CurrentStar = 1;
  SpawnDivider = 1;
  for (int k = 1; k <= 10; ++k) {
    StarRecord& star = Stars[k];
    star = StarRecord{};
    star.outlineColour = StarOutlineColours[k];
    star.fillColour = StarFillColours[k];
    star.drawnLeft = static_cast<std::int16_t>(GridX(static_cast<std::uint16_t>(4 * k + 30)));
    star.drawnTop = static_cast<std::int16_t>(GridY(11));
    star.left = star.drawnLeft;
    star.top = static_cast<std::int16_t>(star.drawnTop + 1);
    star.exactTop = star.top;
    star.right = static_cast<std::int16_t>(star.left + 24);
    star.bottom = static_cast<std::int16_t>(star.top + 24);
  }
}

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
