// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/playfield.h"

#include <string>

#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/records.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "screen/text.h"

namespace {
// The logo's three quadrilaterals, pixel offsets from its anchor.
constexpr Point kLogoShape[12] = {
    {3, 38}, {27, 2}, {81, 18}, {57, 54},   // dark grey
    {0, 24}, {48, 0}, {84, 32}, {36, 56},   // cyan
    {12, 48}, {12, 8}, {72, 8}, {72, 48},  // light cyan
};

void FillQuadrilateral(int first, int ax, int ay, int colour) {
  Point points[4];
  for (int i = 0; i < 4; ++i) points[i] = Point{kLogoShape[first + i].x + ax, kLogoShape[first + i].y + ay};
  setcolor(colour);
  setfillstyle(SolidFill, colour);
  fillpoly(4, points);
}

// The key legend below the credits, one line every two grid rows from row 42.
constexpr const char* kLegend[9] = {
    "Cursor = Bewege Schl\x84ger", "ESC    = Pause Ein/Aus", "F1     = Hilfe",
    "Maus   = Bewege Schl\x84ger", "M      = Maus  Ein/Aus", "Q      = NOT-AUS !",
    "RET    = Ball Start !!",      "S      = Sound Ein/Aus", "Space  = Ende ?",
};
}  // namespace

void DrawPlayfieldAndPanel() {
  const int FL = Game.FieldLeft;
  const int FT = Game.FieldTop;
  auto gx = [](int column) { return static_cast<int>(GridX(static_cast<std::uint16_t>(column))); };
  auto gy = [](int row) { return static_cast<int>(GridY(static_cast<std::uint16_t>(row))); };

  // The whole screen, wiped. The paddle is gone with it: the next PlacePaddle draws it.
  SetFullScreenViewport();
  cleardevice();
  Paddle.shown = false;

  // Black ground.
  setcolor(DarkGray);
  setfillstyle(SolidFill, Black);
  bar(Geometry.ScreenMinX, Geometry.ScreenMinY, Geometry.ScreenMaxX, Geometry.ScreenMaxY);

  // Outer frame round panel and playfield.
  rectangle(Geometry.ScreenMinX, Geometry.ScreenMinY, gx(FL + 50) + 2, Geometry.ScreenMaxY);

  // Playfield surface.
  setfillstyle(SolidFill, DarkGray);
  bar(gx(FL), gy(FT), gx(FL + 50) - 1, gy(FT + 50) - 3);

  // Playfield frame.
  rectangle(gx(FL) - 3, gy(FT) - 3, gx(FL + 50) + 2, gy(FT + 50));
  rectangle(gx(FL), gy(FT), gx(FL + 50) - 1, gy(FT + 50) - 3);

  // Counter labels (the justification is the one the ball-speed menu left).
  settextstyle(TriplexFont, HorizDir, 2);
  setcolor(White);
  outtextxy(gx(2), gy(4), "Restb\x84lle:");
  outtextxy(gx(2), gy(12), "Restzeit:");
  outtextxy(gx(2), gy(20), "Score:");

  // Credits.
  settextstyle(DefaultFont, HorizDir, 1);
  outtextxy(gx(2), gy(26), "Programm:");
  outtextxy(gx(2), gy(28), "     V.H.M. 1991");

  // Key legend.
  for (int i = 0; i < 9; ++i) outtextxy(gx(2), gy(42 + 2 * i), kLegend[i]);

  // The publisher's logo.
  DrawPublisherLogo();

  // Pointer (or current position) to the middle of the screen, then one poll.
  MouseMoveTo(static_cast<std::int16_t>(Geometry.ScreenMaxX / 2),
              static_cast<std::int16_t>(Geometry.ScreenMaxY / 2));
  MousePoll();
}

void DrawPublisherLogo() {
  const int ax = GridX(9);
  const int ay = GridY(31);

  // The three quadrilaterals.
  FillQuadrilateral(0, ax, ay, DarkGray);
  FillQuadrilateral(4, ax, ay, Cyan);
  FillQuadrilateral(8, ax, ay, LightCyan);

  // Black dot with a ring, and a bar beside it.
  setcolor(Black);
  setfillstyle(SolidFill, Black);
  pieslice(ax + 40, ay + 30, 0, 360, 4);
  circle(ax + 40, ay + 30, 6);
  bar(ax + 50, ay + 28, ax + 67, ay + 32);

  // The lettering.
  setcolor(LightRed);
  settextjustify(CenterText, CenterText);
  settextstyle(DefaultFont, HorizDir, 1);
  outtextxy(ax + 43, ay + 17, "V.H.M.");
  settextstyle(SmallFont, HorizDir, 2);
  outtextxy(ax + 42, ay + 44, "VORNHALM");
}

void DrawBallMarkers() {
  if (Game.BallsLeft <= 0) return;
  setcolor(Cyan);
  setfillstyle(SolidFill, Cyan);
  for (int i = 1; i <= Game.BallsLeft; ++i) {
    pieslice(GridX(static_cast<std::uint16_t>(4 * i + 12)), GridY(4), 0, 360, GridX(1));
  }
}

void EraseBallMarker() {
  if (Game.BallsLeft >= 0) {
    setcolor(Cyan);
    setfillstyle(SolidFill, Black);
    pieslice(GridX(static_cast<std::uint16_t>(4 * (Game.BallsLeft + 1) + 12)), GridY(4), 0, 360, GridX(1));
  }
}

void ShowScore() {
  settextstyle(TriplexFont, HorizDir, 2);
  setfillstyle(SolidFill, Black);
  setcolor(Yellow);
  bar(GridX(10), GridY(19), GridX(22), GridY(22));
  const std::string text = RightAligned(Game.Score, 8);
  settextjustify(RightText, CenterText);
  outtextxy(GridX(22), GridY(20), text);
}
