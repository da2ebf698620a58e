// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/new_game.h"

#include "game/paddle.h"
#include "game/playfield.h"
#include "game/speed_menu.h"
#include "game/stars.h"
#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "screen/question.h"

void NewGame() {
  // Solid lines of normal width for every outline of the game.
  setlinestyle(SolidLn, 0, NormWidth);

  // The ball speed; ESC shows the menu again.
  do {
    ChooseBallSpeed();
  } while (Shell.AskAgain);

  // No points, ten minutes and sixteen balls; the first ball step waits the chosen delay.
  Game.Score = 0;
  Game.SecondScore = 0;
  Game.TimeLeft = 600;
  Game.BallsLeft = 16;
  Ball.stepCounter = Game.BallDelay;

  // Where the paddle starts.
  if (Shell.MouseOn) {
    MouseReset();
    MouseRead(Mouse.MouseLastX, Mouse.MouseLastY, Mouse.MouseButtons);
    MouseHideCursor();
  } else {
    Mouse.MouseX = static_cast<std::int16_t>(GridX(60));
    Mouse.MouseY = static_cast<std::int16_t>(GridY(50));
    Mouse.MouseLastX = Mouse.MouseX;
    Mouse.MouseLastY = Mouse.MouseY;
  }

  // The game screen, the spare balls and the paddle.
  DrawPlayfieldAndPanel();
  DrawBallMarkers();
  Paddle.x = Mouse.MouseX;
  Paddle.y = Mouse.MouseY;
  PlacePaddle();

  // No answer given yet and the ball drawn afresh; the clock display counts TimeLeft down from now on.
  Shell.NewGameAnswer = false;
  Ball.firstDraw = true;
  Shell.CountdownOff = false;
  Shell.QuitAnswer = false;

  // Star bookkeeping; all stars out of play.
  SetUpStars();
}

void SetUpStars() {
  Game.StarDivider = 0;
  Game.CurrentStar = 1;
  Game.SpawnDivider = 1;
  // Each star with its colours; none is drawn.
  for (int k = 1; k <= 10; ++k) {
    StarRecord& star = Stars[k];
    star.active = 0;
    star.outlineColour = StarOutlineColours[k];
    star.fillColour = StarFillColours[k];
    PlaceStarAtTop(star, static_cast<std::uint16_t>(4 * k + 30));
  }
}
