// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/ball.h"

#include <cmath>

#include "game/playfield.h"
#include "game/stars.h"
#include "platform/devices/speaker.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/geometry.h"

namespace {
std::int16_t Rounded(double v) { return static_cast<std::int16_t>(RoundHalfAway(v)); }

// A tone only with the sound on; silence always.
void Sound(int hz) {
  if (Shell.SoundOn) ToneOn(hz);
}
void Silence() { ToneOff(); }

void DrawBallBox(std::int16_t x, std::int16_t y) { rectangle(x, y, x + 4, y + 3); }

// The velocity change at the paddle's ends; vx, vy are taken before the hit.
// A falling ball (vy > 0) turns away from the end it strikes.
void TurnAtLeftEnd() {
  const double vx = Ball.vx, vy = Ball.vy;
  if (vy > 0) {
    Ball.vx = -1.2 * vy;
    Ball.vy = -vx / 1.2;
  } else {
    Ball.vx = 1.2 * vy;
    Ball.vy = vx / 1.2;
  }
}

void TurnAtRightEnd() {
  const double vx = Ball.vx, vy = Ball.vy;
  if (vy > 0) {
    Ball.vx = 1.2 * vy;
    Ball.vy = vx / 1.2;
  } else {
    Ball.vx = -1.2 * vy;
    Ball.vy = -vx / 1.2;
  }
}

void ReflectAtMiddle() {
  if (Ball.vy > 0) {
    Ball.vy = -Ball.vy;
    Ball.exactY = Ball.exactY - 3.0;
  } else {
    Ball.vy = -Ball.vy;
    Ball.exactY = Ball.exactY + 3.0;
  }
}

// After a paddle zone has changed the velocity.
void FinishPaddleHit() {
  Ball.stepPeriod = Game.BallDelay;
  StepBall();
  Silence();
}
}  // namespace

void PlaceBallOnPaddle() {
  setwritemode(CopyPut);
  Ball.exactX = Paddle.x + 25;
  Ball.exactY = Paddle.y - 15;  // 3 + 12 above the paddle's top
  Ball.x = Rounded(Ball.exactX);
  Ball.y = Rounded(Ball.exactY);
  Ball.vx = 1.0;
  Ball.vy = -3.0;
  Ball.stepPeriod = Game.BallDelay;
  Ball.waiting = true;
}

void DrawBall(std::int16_t oldX, std::int16_t oldY, std::int16_t newX, std::int16_t newY) {
  if (Ball.firstDraw) {
    setcolor(White);
    DrawBallBox(newX, newY);
    Ball.firstDraw = false;
  } else {
    setcolor(DarkGray);
    DrawBallBox(oldX, oldY);
    setcolor(White);
    DrawBallBox(newX, newY);
  }
}

void StepBall() {
  Ball.stepCounter = Game.BallDelay;
  Ball.exactX = Ball.exactX + Ball.vx;
  Ball.x = Rounded(Ball.exactX);
  Ball.exactY = Ball.exactY + Ball.vy;
  Ball.y = Rounded(Ball.exactY);
  Ball.reach = Rounded(std::fabs(Ball.vx));
  if (Ball.reach < Rounded(std::fabs(Ball.vy))) Ball.reach = Rounded(std::fabs(Ball.vy));
  Ball.reach = static_cast<std::int16_t>(Ball.reach + 4);
}

void UpdateBall() {
  // Left wall.
  if (Ball.x <= GridX(Game.FieldLeft) + Ball.reach) {
    Sound(1000);
    Ball.vx = -Ball.vx;
    Ball.exactX = Ball.exactX + 4.0;
    Ball.stepPeriod = static_cast<std::int16_t>(Ball.stepPeriod + 1);
    Game.Score = Game.Score + 4;
    ShowScore();
    StepBall();
    Silence();
  }

  // Right wall.
  if (Ball.x >= GridX(Game.FieldLeft + 50) - Ball.reach) {
    Sound(1000);
    Ball.vx = -Ball.vx;
    Ball.exactX = Ball.exactX - 4.0;
    Ball.stepPeriod = static_cast<std::int16_t>(Ball.stepPeriod + 1);
    Game.Score = Game.Score + 4;
    ShowScore();
    StepBall();
    Silence();
  }

  // Floor: the ball is lost and put back on the paddle, then stepped once off it.
  if (Ball.y >= GridY(Game.FieldTop + 50) - 9) {
    Sound(1000);
    Game.BallsLeft = static_cast<std::int16_t>(Game.BallsLeft - 1);
    EraseBallMarker();
    ShowScore();
    PlaceBallOnPaddle();
    DrawBall(Ball.lastX, Ball.lastY, Ball.x, Ball.y);
    Ball.lastX = Ball.x;
    Ball.lastY = Ball.y;
    Sound(2000);
    StepBall();
    Silence();
  }

  // Top wall.
  if (Ball.y <= GridY(Game.FieldTop) + Ball.reach) {
    Sound(1000);
    Ball.vy = -Ball.vy;
    Ball.exactY = Ball.exactY + 3.0;
    Ball.stepPeriod = static_cast<std::int16_t>(Ball.stepPeriod + 1);
    Game.Score = Game.Score + 2;
    ShowScore();
    StepBall();
    Silence();
  }

  // The probe point for stars and paddle.
  Ball.hitX = static_cast<std::int16_t>(Ball.x + 2);
  Ball.hitY = static_cast<std::int16_t>(Ball.y + 1);

  // Stars: every star whose box holds the probe point is hit, each reversing the ball.
  for (int k = 1; k <= Game.StarsInPlay; ++k) {
    StarRecord& star = Stars[k];
    if (star.active != 0 && star.top <= Ball.hitY && Ball.hitY <= star.bottom && star.left <= Ball.hitX &&
        Ball.hitX <= star.right) {
      Sound(1000);
      Ball.vx = -Ball.vx * 1.05;
      Ball.vy = -Ball.vy * 1.05;
      Ball.stepPeriod = Game.BallDelay;
      star.active = 0;
      EraseStar(k);
      Sound(1500);
      Game.Score = Game.Score + static_cast<std::int32_t>(RoundHalfAway(star.top / 2.0 * Game.PointsFactor));
      ShowScore();
      StepBall();
      Silence();
    }
  }

  // Paddle: left end, middle, right end, all tested with the same probe point.
  if (Paddle.y - Ball.reach <= Ball.hitY && Ball.hitY <= Paddle.y + 4) {
    if (Paddle.x - 4 <= Ball.hitX && Ball.hitX < Paddle.x + 10) {
      Sound(800);
      TurnAtLeftEnd();
      FinishPaddleHit();
    }
    if (Paddle.x + 10 <= Ball.hitX && Ball.hitX <= Paddle.x + 40) {
      Sound(800);
      ReflectAtMiddle();
      FinishPaddleHit();
    }
    if (Paddle.x + 40 < Ball.hitX && Ball.hitX <= Paddle.x + 54) {
      Sound(800);
      TurnAtRightEnd();
      FinishPaddleHit();
    }
  }

  // Step timing: a regular step once the delay and the period have run out.
  Ball.stepCounter = static_cast<std::int16_t>(Ball.stepCounter + 1);
  if (Game.BallDelay + Ball.stepPeriod <= Ball.stepCounter) StepBall();
}

void AdvanceBall() {
  UpdateBall();
  DrawBall(Ball.lastX, Ball.lastY, Ball.x, Ball.y);
  Ball.lastX = Ball.x;
  Ball.lastY = Ball.y;
}
