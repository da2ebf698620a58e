#include "screen/geometry.h"

#include <cmath>
#include <string>

#include "screen/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/services/exit_codes.h"
#include "platform/services/halt.h"
#include "platform/services/text_output.h"

std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;
std::int16_t GraphErrorCode = 0;
std::uint16_t ScreenMinX = 0, ScreenMinY = 0, ScreenMaxX = 0, ScreenMaxY = 0;
std::uint16_t GridLeft = 0, GridTop = 0, GridRight = 0, GridBottom = 0;
double ScaleX = 0.0, ScaleY = 0.0;

void InitGraphics() {
  // 1. Autodetect; the drivers and fonts are built in, the path only serves others.
  GraphDriver = 0;
  int driver = GraphDriver;
  int mode = GraphMode;
  initgraph(driver, mode, "D:\\FORM");
  GraphDriver = static_cast<std::int16_t>(driver);
  GraphMode = static_cast<std::int16_t>(mode);

  // 2. A failed start-up ends the run on the text screen.
  GraphErrorCode = static_cast<std::int16_t>(graphresult());
  if (GraphErrorCode != grOk) {
    WriteLn("Grafikfehler: " + grapherrormsg(GraphErrorCode));
    WriteLn("Programm abgebrochen ....");
    Halt(kExitGraphicsFailed);
  }

  // 3. Full-screen bounds.
  ScreenMinX = 0;
  ScreenMinY = 0;
  ScreenMaxX = static_cast<std::uint16_t>(getmaxx());
  ScreenMaxY = static_cast<std::uint16_t>(getmaxy());

  // 4. The grid a window may use.
  GridLeft = 0;
  GridTop = 0;
  GridRight = 80;
  GridBottom = 60;

  // 5. Pixels per grid column and row: the maximum coordinate, not the pixel count.
  ScaleX = static_cast<double>(ScreenMaxX) / 80.0;
  ScaleY = static_cast<double>(ScreenMaxY) / 60.0;

  // 6. Text state.
  settextjustify(LeftText, TopText);
  settextstyle(DefaultFont, HorizDir, 1);

  // 7. Draw on and show page 0.
  setactivepage(0);
  setvisualpage(0);

  // 8. The mouse is not enabled yet: this only marks the driver as not in use.
  MouseInit();
}

std::uint16_t GridX(std::uint16_t column) {
  return static_cast<std::uint16_t>(RoundHalfAway(static_cast<double>(column) * ScaleX));
}

std::uint16_t GridY(std::uint16_t row) {
  return static_cast<std::uint16_t>(RoundHalfAway(static_cast<double>(row) * ScaleY));
}

// The product is formed in 16 bits, as the layout code has always done; the
// grid's own arguments (0..80, 0..60) never carry over.
std::uint16_t FixedGridX(std::uint16_t column) {
  const std::uint16_t product = static_cast<std::uint16_t>(column * 640u);
  return static_cast<std::uint16_t>(std::trunc(static_cast<double>(product) / 80.0));
}

std::uint16_t FixedGridY(std::uint16_t row) {
  const std::uint16_t product = static_cast<std::uint16_t>(row * 350u);
  return static_cast<std::uint16_t>(std::trunc(static_cast<double>(product) / 60.0));
}

void SetFullScreenViewport() { setviewport(ScreenMinX, ScreenMinY, ScreenMaxX, ScreenMaxY, true); }

long RoundHalfAway(double v) { return std::lround(v); }

void ResetGeometry() {
  GraphDriver = 0;
  GraphMode = 0;
  GraphErrorCode = 0;
  ScreenMinX = ScreenMinY = ScreenMaxX = ScreenMaxY = 0;
  GridLeft = GridTop = GridRight = GridBottom = 0;
  ScaleX = ScaleY = 0.0;
}
