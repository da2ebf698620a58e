// SPDX-License-Identifier: GPL-2.0-or-later
// The ball: placing it on the paddle, stepping it, the wall, floor, star and
// paddle tests with their points, and drawing the ball.
#pragma once

#include <cstdint>

// Puts the ball on the paddle with (+1, -3) and makes it wait.
void PlaceBallOnPaddle();
// Erases the ball at the old position (unless Ball.firstDraw) and draws it at the new one.
void DrawBall(std::int16_t oldX, std::int16_t oldY, std::int16_t newX, std::int16_t newY);
// One step of the ball by its velocity; also sets Ball.reach.
void StepBall();
// The collision tests and the step timing of one game tick.
void UpdateBall();
// One game tick of the ball in play: UpdateBall, then redraw it.
void AdvanceBall();
