// SPDX-License-Identifier: GPL-2.0-or-later
// The paddle: drawing, erasing, moving and clamping it; drawing it sets FallSpeed.
#pragma once

#include <cstdint>

// Draws the paddle polygon at (x, y).
void DrawPaddleShape(std::int16_t x, std::int16_t y);
// visible: draws it at (x, y) unless shown (and sets FallSpeed); otherwise erases it where shown.
void ShowPaddle(std::int16_t x, std::int16_t y, bool visible);
// Erases the paddle and draws it at (x, y).
void MovePaddle(std::int16_t x, std::int16_t y);
// Shows the paddle at (Paddle.x, Paddle.y); used by NewGame.
void PlacePaddle();
// Applies a keyboard step already added to Paddle.x/y, inside the movement area; clears PendingKey.
void StepPaddle();
