// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/graphics_start.h"

#include <string>

#include "platform/graphics/graphics.h"
#include "platform/runtime/exit_codes.h"
#include "platform/runtime/halt.h"
#include "platform/runtime/text_output.h"
#include "screen/geometry.h"
#include "screen/mouse.h"

void InitGraphics() {
  // Autodetect; the drivers and fonts are built in, the path only serves others.
  Geometry.GraphDriver = 0;
  int driver = Geometry.GraphDriver;
  int mode = Geometry.GraphMode;
  initgraph(driver, mode, "D:\\FORM");
  Geometry.GraphDriver = static_cast<std::int16_t>(driver);
  Geometry.GraphMode = static_cast<std::int16_t>(mode);

  // A failed start-up ends the run on the text screen.
  Geometry.GraphErrorCode = static_cast<std::int16_t>(graphresult());
  if (Geometry.GraphErrorCode != grOk) {
    WriteLn("Grafikfehler: " + grapherrormsg(Geometry.GraphErrorCode));
    WriteLn("Programm abgebrochen ....");
    Halt(kExitGraphicsFailed);
  }

  // Full-screen bounds.
  Geometry.ScreenMinX = 0;
  Geometry.ScreenMinY = 0;
  Geometry.ScreenMaxX = static_cast<std::uint16_t>(getmaxx());
  Geometry.ScreenMaxY = static_cast<std::uint16_t>(getmaxy());

  // The grid a window may use.
  Geometry.GridLeft = 0;
  Geometry.GridTop = 0;
  Geometry.GridRight = 80;
  Geometry.GridBottom = 60;

  // Pixels per grid column and row: the maximum coordinate, not the pixel count.
  Geometry.ScaleX = static_cast<double>(Geometry.ScreenMaxX) / 80.0;
  Geometry.ScaleY = static_cast<double>(Geometry.ScreenMaxY) / 60.0;

  // Text left-aligned at its top, in the default font at size 1.
  settextjustify(LeftText, TopText);
  settextstyle(DefaultFont, HorizDir, 1);

  // Draw on and show page 0.
  setactivepage(0);
  setvisualpage(0);

  // The mouse is not enabled yet: this only marks the driver as not in use.
  MouseInit();
}
