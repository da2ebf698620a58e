// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/stars.h"

#include "game/playfield.h"
#include "platform/devices/random.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/records.h"
#include "screen/geometry.h"

namespace {
// The star's outline moved to its box at (x, y).
void StarPolygon(std::int16_t x, std::int16_t y, Point (&points)[9]) {
  for (int i = 0; i < 9; ++i) points[i] = Point{StarShape[i].x + x, StarShape[i].y + y};
}

// Stars start only while the seconds of the remaining time are 0, 6, ..., 54.
bool SpawnSecond(std::int16_t seconds) { return seconds >= 0 && seconds <= 54 && seconds % 6 == 0; }
}  // namespace

void AdvanceStars() {
  // One star step every 7th tick.
  Game.StarDivider = static_cast<std::int16_t>(Game.StarDivider + 1);
  if (Game.StarDivider <= 7) return;
  Game.StarDivider = 1;

  // Every 11th star step an attempt to start the star whose turn it is.
  Game.SpawnDivider = static_cast<std::int16_t>(Game.SpawnDivider + 1);
  if (Game.SpawnDivider > 10) {
    SpawnStar();
    Game.SpawnDivider = 0;
  }

  // The star whose turn it is falls; it is drawn one fall step behind.
  const int k = Game.CurrentStar;
  StarRecord& star = Stars[k];
  if (star.active != 0) {
    if (star.top != star.drawnTop) {
      EraseStar(k);
      DrawStar(k, star.left, star.top);
    }
    star.bottom = static_cast<std::int16_t>(star.top + 24);
    star.exactTop = star.exactTop + Game.FallSpeed;
    star.top = static_cast<std::int16_t>(RoundHalfAway(star.exactTop));
    if (star.top >= GridY(Game.FieldTop + 50) - 28) {
      // Within 4 pixels of the floor: out of play, and 300 points off (never below 0).
      star.active = 0;
      EraseStar(k);
      if (Game.Score <= 300) {
        Game.Score = 0;
      } else {
        Game.Score = Game.Score - 300;
      }
      ShowScore();
    }
  }

  // Round robin over the stars in play.
  Game.CurrentStar = static_cast<std::int16_t>(Game.CurrentStar + 1);
  if (Game.CurrentStar > Game.StarsInPlay) Game.CurrentStar = 1;
}

void PlaceStarAtTop(StarRecord& star, std::uint16_t column) {
  star.drawnLeft = static_cast<std::int16_t>(GridX(column));
  star.drawnTop = static_cast<std::int16_t>(GridY(11));
  star.left = star.drawnLeft;
  star.top = static_cast<std::int16_t>(star.drawnTop + 1);
  star.exactTop = star.top;
  star.right = static_cast<std::int16_t>(star.left + 24);
  star.bottom = static_cast<std::int16_t>(star.top + 24);
}

void SpawnStar() {
  if (Game.StarsInPlay <= 0) return;
  StarRecord& star = Stars[Game.CurrentStar];
  if (star.active != 0) return;
  if (!SpawnSecond(Game.TimeSeconds)) return;
  star.active = 1;
  // Not drawn here: its top is one below drawnTop, so the step that follows draws it.
  PlaceStarAtTop(star, static_cast<std::uint16_t>(Random(40) + 30));
}

void EraseStar(int k) {
  const StarRecord& star = Stars[k];
  Point points[9];
  StarPolygon(star.drawnLeft, star.drawnTop, points);
  setcolor(DarkGray);
  setfillstyle(SolidFill, DarkGray);
  fillpoly(9, points);
}

void DrawStar(int k, std::int16_t x, std::int16_t y) {
  StarRecord& star = Stars[k];
  Point points[9];
  StarPolygon(x, y, points);
  setcolor(star.outlineColour);
  setfillstyle(SolidFill, star.fillColour);
  fillpoly(9, points);
  star.drawnLeft = x;
  star.drawnTop = y;
}
