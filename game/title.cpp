// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/title.h"

#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "screen/geometry.h"

namespace {
// The two keys of the attract loop, at both ends of the footer bar.
constexpr const char* kFooterText =
    "F1  =  Hilfe                                          Space  =  weiter ...";
}  // namespace

void DrawTitleScreen() {
  // Solid lines of normal width and a solid blue fill.
  setlinestyle(SolidLn, 0, NormWidth);
  setfillstyle(SolidFill, Blue);

  // The blue box.
  bar(GridX(10), GridY(11), GridX(70), GridY(51));

  // Its double yellow frame, one and three pixels inside.
  setcolor(Yellow);
  rectangle(GridX(10) + 1, GridY(11) + 1, GridX(70) - 1, GridY(51) - 1);
  rectangle(GridX(10) + 3, GridY(11) + 3, GridX(70) - 3, GridY(51) - 3);

  // Title, subtitle and version label, centred.
  settextjustify(CenterText, CenterText);
  settextstyle(TriplexFont, HorizDir, 8);
  outtextxy(GridX(40), GridY(21), "PRALLINO");
  settextstyle(TriplexFont, HorizDir, 1);
  outtextxy(GridX(40), GridY(39), "fast wie Squash mit Hindernissen");
  settextstyle(DefaultFont, HorizDir, 1);
  outtextxy(GridX(40), GridY(46), Shell.VersionLabel);

  // Left-aligned from here on.
  settextjustify(LeftText, CenterText);
  settextstyle(DefaultFont, HorizDir, 1);

  // The footer bar and its text.
  bar(GridX(1), GridY(57), GridX(79), GridY(59));
  outtextxy(GridX(3), GridY(58), kFooterText);
}
