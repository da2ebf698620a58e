#include "game/new_game.h"

#include "records/flags.h"
#include "game/paddle.h"
#include "game/playfield.h"
#include "records/records.h"
#include "game/speed_menu.h"
#include "screen/mouse.h"
#include "platform/graphics/graphics.h"
#include "screen/geometry.h"
#include "screen/question.h"

void NewGame() {
  // 1. Solid lines of normal width for every outline of the game.
  setlinestyle(SolidLn, 0, NormWidth);

  // 2. The ball speed; ESC shows the menu again.
  do {
    ChooseBallSpeed();
  } while (AskAgain);

  // 3.-5. Counters.
  Score = 0;
  SecondScore = 0;
  TimeLeft = 600;
  BallsLeft = 16;
  Ball.stepCounter = BallDelay;

  // 6. Where the paddle starts.
  if (MouseOn) {
    MouseReset();
    MouseRead(MouseLastX, MouseLastY, MouseButtons);
    MouseHideCursor();
  } else {
    MouseX = static_cast<std::int16_t>(GridX(60));
    MouseY = static_cast<std::int16_t>(GridY(50));
    MouseLastX = MouseX;
    MouseLastY = MouseY;
  }

  // 7.-9. The game screen, the spare balls and the paddle.
  DrawPlayfieldAndPanel();
  DrawBallMarkers();
  Paddle.x = MouseX;
  Paddle.y = MouseY;
  PlacePaddle();

  // 10. Flags; the clock display counts TimeLeft down from now on.
  NewGameAnswer = false;
  Ball.firstDraw = true;
  CountdownOff = false;
  QuitAnswer = false;

  // 11. Star bookkeeping.
  StarDivider = 0;
  CurrentStar = 1;
  SpawnDivider = 1;

  // 12. All stars out of play, each with its colours; none is drawn.
  for (int k = 1; k <= 10; ++k) {
    StarRecord& star = Stars[k];
    star.active = 0;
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

