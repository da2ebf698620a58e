// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/paddle.h"

#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/geometry.h"
#include "screen/mouse.h"

// Keeps a single paddle on screen: drawing records its position in Paddle.shownX and shownY, and
// erasing goes by that record, not by the coordinates passed in.
void DrawPaddleShape(std::int16_t x, std::int16_t y) {
  Point points[7];
  for (int i = 0; i < 7; ++i) points[i] = Point{PaddleShape[i].x + x, PaddleShape[i].y + y};
  setcolor(LightRed);
  setfillstyle(SolidFill, Green);
  fillpoly(7, points);
}

void ShowPaddle(std::int16_t x, std::int16_t y, bool visible) {
  if (visible && !Paddle.shown) {
    // The higher the paddle stands, the faster the stars fall.
    const int height = static_cast<int>(Geometry.ScreenMaxY) - y;
    // At SpeedLevel 2, a paddle 100 pixels above ScreenMaxY gives 100 / 50.0 / 2 = 1.0 pixel per
    // star step.
    Game.FallSpeed = height / 50.0 / Game.SpeedLevel;
    Paddle.shownX = x;
    Paddle.shownY = y;
    Paddle.shown = true;
    DrawPaddleShape(x, y);
  }
  if (!visible && Paddle.shown) {
    Paddle.shown = false;
    // The bar covers the whole polygon.
    setfillstyle(SolidFill, DarkGray);
    bar(Paddle.shownX, Paddle.shownY, Paddle.shownX + 50, Paddle.shownY + 4);
  }
}

void MovePaddle(std::int16_t x, std::int16_t y) {
  // Hiding comes first: while Paddle.shown is set the drawing call does nothing, so the reverse
  // order would leave no paddle.
  ShowPaddle(x, y, false);
  ShowPaddle(x, y, true);
}

void PlacePaddle() { ShowPaddle(Paddle.x, Paddle.y, true); }

void StepPaddle() {
  Mouse.MouseX = Paddle.x;
  Mouse.MouseY = Paddle.y;
  KeepMouseInField();
  MovePaddle(Mouse.MouseX, Mouse.MouseY);
  // Copied back so the next key step starts from where the paddle was drawn.
  Paddle.x = Mouse.MouseX;
  Paddle.y = Mouse.MouseY;
  Shell.PendingKey = 0;
}
