// SPDX-License-Identifier: GPL-2.0-or-later
// Settings that reject out-of-range values, the viewport and the current position.
#include <gtest/gtest.h>

#include <functional>

#include "graphics_fixture.h"
#include "platform/graphics/graphics_feed.h"
#include "support/graphics_state.h"

namespace {

// Checks that settings calls either take effect completely or leave an error code and no other
// trace. A Settings value holds what the library reports about its state; the rejection test takes
// one before and after a bad call, compares the two and compares the screen pixels as well. The
// remaining tests cover accepted values, the current position, clearing, and a viewport taller
// than the screen. They share the library's global state, so a test opens its screen before
// anything else, and reading graphresult clears the pending error for the next check.
struct Settings {
  ViewPortType vp;
  int color, bkcolor;
  FillSettingsType fill;
  LineSettingsType line;
  TextSettingsType text;
  int x, y;
};

// Fills the struct by position, so the order here must follow the order of the fields in Settings.
// Two int fields swapped by mistake would still compile.
Settings Snapshot() {
  return {CurrentViewport(), getcolor(), getbkcolor(), CurrentFill(), CurrentLine(), CurrentText(), getx(), gety()};
}

// Compares field by field with EXPECT, so that a failure shows which setting changed and the later
// fields are still compared.
void ExpectSame(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.vp, b.vp);
  EXPECT_EQ(a.color, b.color);
  EXPECT_EQ(a.bkcolor, b.bkcolor);
  EXPECT_EQ(a.fill, b.fill);
  EXPECT_EQ(a.line, b.line);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}

TEST(GraphicsSettings, OutOfRangeValuesSetTheErrorAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> call;
    int expected;
  };
  // The calls are stored as lambdas because the table is built before the screen is open; they run
  // one by one in the loop below.
  const Case cases[] = {
      {"colour 16", [] { setcolor(16); }, grError},
      {"colour -1", [] { setcolor(-1); }, grError},
      {"background 16", [] { setbkcolor(16); }, grError},
      {"fill pattern 13", [] { setfillstyle(13, 1); }, grError},
      {"fill pattern -1", [] { setfillstyle(-1, 1); }, grError},
      {"fill colour 16", [] { setfillstyle(SolidFill, 16); }, grError},
      {"line style 5", [] { setlinestyle(5, 0, NormWidth); }, grError},
      {"line thickness 2", [] { setlinestyle(SolidLn, 0, 2); }, grError},
      {"font 4", [] { settextstyle(4, HorizDir, 1); }, grInvalidFontNum},
      {"font -1", [] { settextstyle(-1, HorizDir, 1); }, grInvalidFontNum},
      {"unregistered font", [] { settextstyle(SansSerifFont, HorizDir, 1); }, grFontNotFound},
      {"direction 2", [] { settextstyle(DefaultFont, 2, 1); }, grError},
      {"size 0", [] { settextstyle(TriplexFont, HorizDir, 0); }, grError},
      {"size 11", [] { settextstyle(DefaultFont, HorizDir, 11); }, grError},
      {"horizontal justify 3", [] { settextjustify(3, TopText); }, grError},
      {"vertical justify -1", [] { settextjustify(LeftText, -1); }, grError},
      {"viewport reversed x", [] { setviewport(50, 0, 49, 10, true); }, grError},
      {"viewport reversed y", [] { setviewport(0, 50, 10, 49, true); }, grError},
      {"viewport negative", [] { setviewport(-1, 0, 10, 10, true); }, grError},
      {"write mode 1", [] { setwritemode(1); }, grError},
      {"active page 1", [] { setactivepage(1); }, grError},
      {"visual page 1", [] { setvisualpage(1); }, grError},
      {"pixel colour 16", [] { putpixel(5, 5, 16); }, grError},
      {"polygon of two points",
       [] {
         const Point p[2] = {{0, 0}, {5, 5}};
         fillpoly(2, p);
       },
       grError},
      {"negative radius", [] { circle(20, 20, -1); }, grError},
      {"put mode 1",
       [] {
         // A real image is captured first, so that the put mode is the one thing wrong with the
         // putimage call.
         std::vector<std::uint8_t> buf(imagesize(0, 0, 3, 3));
         getimage(0, 0, 3, 3, buf.data());
         putimage(1, 1, buf.data(), 1);
       },
       grError},
  };
  OpenScreen(Adapter::EGA);
  // Only the triplex and small fonts, so the sans serif one is missing.
  ResetGraphics();
  // This has to follow ResetGraphics, which puts the detected adapter back to its default.
  SetDetectedAdapter(Adapter::EGA);
  registerbgidriver(BuiltInDriverImage(BuiltInDriver::EgaVga));
  registerbgifont(BuiltInFontImage(TriplexFont));
  int driver = Detect;
  int mode = 0;
  initgraph(driver, mode, "");
  ASSERT_EQ(graphresult(), grOk);
  // Some non-default state, so that a reset to defaults would show.
  setviewport(10, 20, 300, 200, true);
  // Colour 3 differs from the 15 that initgraph sets, and the settings after it are likewise moved
  // off their starting values.
  setcolor(3);
  setbkcolor(1);
  setfillstyle(HatchFill, 5);
  setlinestyle(DashedLn, 0, ThickWidth);
  settextstyle(TriplexFont, HorizDir, 2);
  settextjustify(CenterText, BottomText);
  moveto(7, 9);
  putpixel(5, 5, 2);
  // Besides checking the setup, this read clears the error state, so the first case starts from
  // grOk.
  ASSERT_EQ(graphresult(), grOk);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The snapshot is taken anew for each case, so a call that wrongly changes something fails its
    // own case and not the ones after it.
    const Settings before = Snapshot();
    const std::vector<std::uint8_t> pixels = ScreenPixels();
    c.call();
    EXPECT_EQ(graphresult(), c.expected);
    ExpectSame(Snapshot(), before);
    EXPECT_EQ(ScreenPixels(), pixels);
  }
}

TEST(GraphicsSettings, AcceptedValuesAreReportedBack) {
  OpenScreen();
  // Values at the edge of what is accepted: colour 0, and text size 10, where the test above has
  // 11 refused.
  setfillstyle(EmptyFill, 0);
  setlinestyle(UserBitLn, 0x1234, ThickWidth);
  settextstyle(SmallFont, VertDir, 10);
  settextjustify(RightText, CenterText);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(CurrentFill(), (FillSettingsType{EmptyFill, 0}));
  EXPECT_EQ(CurrentLine(), (LineSettingsType{UserBitLn, 0x1234, ThickWidth}));
  EXPECT_EQ(CurrentText(), (TextSettingsType{SmallFont, VertDir, 10, RightText, CenterText}));
}

TEST(GraphicsSettings, OnlyPositioningCallsMoveTheCurrentPosition) {
  OpenScreen(Adapter::EGA);
  setviewport(100, 50, 400, 300, true);
  moveto(12, 34);
  EXPECT_EQ(getx(), 12);
  EXPECT_EQ(gety(), 34);

  const Point star[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 0}};
  std::vector<std::uint8_t> buf(imagesize(0, 0, 9, 9));
  // The position is (12, 34) at this point, away from the origin, so a call that reset it would
  // show as clearly as one that moved it.
  putpixel(1, 1, 4);
  line(0, 0, 50, 60);
  rectangle(5, 5, 40, 40);
  bar(1, 1, 9, 9);
  fillpoly(4, star);
  circle(60, 60, 10);
  pieslice(60, 60, 0, 360, 5);
  outtextxy(70, 70, "Abc");
  getimage(0, 0, 9, 9, buf.data());
  putimage(20, 20, buf.data(), CopyPut);
  setcolor(2);
  EXPECT_EQ(getx(), 12);
  EXPECT_EQ(gety(), 34);

  setviewport(10, 10, 600, 300, true);
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
  // The position is moved away again before each clearing call, because the call before has
  // already left it at (0, 0).
  moveto(5, 6);
  clearviewport();
  EXPECT_EQ(getx(), 0);
  moveto(5, 6);
  cleardevice();
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
  EXPECT_EQ(CurrentViewport(), (ViewPortType{10, 10, 600, 300, true}));  // cleardevice keeps the viewport
}

TEST(GraphicsSettings, ClearingTheViewportOrTheDevice) {
  OpenScreen(Adapter::EGA);
  setfillstyle(SolidFill, 9);
  // With the whole screen in colour 9, colour 0 can come only from clearing, so counting 100 x 100
  // such pixels proves that nothing outside the viewport was touched.
  bar(0, 0, 639, 349);
  setviewport(100, 50, 199, 149, true);
  clearviewport();
  EXPECT_EQ(PixelsOf(0).size(), 100u * 100u);
  EXPECT_EQ(Pixel(100, 50), 0);
  EXPECT_EQ(Pixel(199, 149), 0);
  EXPECT_EQ(Pixel(99, 50), 9);
  EXPECT_EQ(Pixel(200, 149), 9);
  EXPECT_EQ(Pixel(100, 150), 9);
  // The small viewport is still set here, yet cleardevice must clear the full screen.
  cleardevice();
  EXPECT_EQ(PixelsOf(0).size(), ScreenPixels().size());
}

TEST(GraphicsSettings, ViewportMayReachBelowTheScreen) {
  // Windows laid out for 350 lines reach below a 200-line screen; their
  // viewport still places and clips their drawing.
  OpenScreen(Adapter::CGA);
  setviewport(64, 58, 152, 204, true);
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(CurrentViewport(), (ViewPortType{64, 58, 152, 204, true}));
  setfillstyle(SolidFill, 3);
  bar(0, 0, 200, 200);
  EXPECT_EQ(Pixel(64, 58), 3);
  EXPECT_EQ(Pixel(152, 199), 3);
  EXPECT_EQ(Pixel(153, 100), 0);
  EXPECT_EQ(Pixel(63, 100), 0);
  // The bar overshoots the viewport to the right and below. Columns 64..152 give 89, and rows
  // 58..199 give 142, since the screen ends before the viewport's bottom at 204.
  EXPECT_EQ(PixelsOf(3).size(), 89u * 142u);
}

}  // namespace
