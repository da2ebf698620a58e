// SPDX-License-Identifier: GPL-2.0-or-later
// Opening and closing the screen, registration, error codes and messages.
#include <gtest/gtest.h>

#include "graphics_fixture.h"
#include "platform/graphics/graphics_feed.h"
#include "support/graphics_state.h"

namespace {

// Checks how a graphics screen is opened, reopened, refused and closed, and which codes and
// messages come with it. A test chooses an adapter, registers driver images and calls initgraph
// with Detect, which writes its findings back into driver and mode. The Display() record then
// tells how often the backend was opened or closed and at what size. Registration has to come
// before initgraph, and ResetGraphics discards it. Errors are read through graphresult, which
// returns to grOk once read.
struct AdapterCase {
  Adapter adapter;
  int driver, mode, width, height;
};

TEST(GraphicsStartup, AutodetectPicksTheAdaptersHighestModeWithDefaults) {
  const AdapterCase cases[] = {
      {Adapter::VGA, VGA, VGAHi, 640, 480},
      {Adapter::EGA, EGA, EGAHi, 640, 350},
      {Adapter::CGA, CGA, CGAHi, 640, 200},
  };
  for (const AdapterCase& c : cases) {
    SCOPED_TRACE(c.driver);
    StartPlatform(c.adapter);
    RegisterBuiltIns();
    int driver = Detect;
    // Starts at -1, which is none of the expected modes, so the value checked below must have been
    // written by initgraph.
    int mode = -1;
    initgraph(driver, mode, "D:\\FORM");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(Display().opens, 1);
    EXPECT_EQ(Display().width, c.width);
    EXPECT_EQ(Display().height, c.height);
    EXPECT_TRUE(GraphicsOpen());
    // The maximum coordinates are inclusive, so a width of 640 gives 639.
    EXPECT_EQ(getmaxx(), c.width - 1);
    EXPECT_EQ(getmaxy(), c.height - 1);
    EXPECT_EQ(ScreenPixels().size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(PixelsOf(0).size(), ScreenPixels().size());

    EXPECT_EQ(CurrentViewport(), (ViewPortType{0, 0, c.width - 1, c.height - 1, true}));
    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(getmaxcolor(), 15);
    EXPECT_EQ(CurrentFill(), (FillSettingsType{SolidFill, 15}));
    EXPECT_EQ(CurrentLine(), (LineSettingsType{SolidLn, 0, NormWidth}));
    EXPECT_EQ(CurrentText(), (TextSettingsType{DefaultFont, HorizDir, 1, LeftText, TopText}));
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
  }
}

TEST(GraphicsStartup, ReopeningStartsFromACleanScreenAndSettings) {
  OpenScreen(Adapter::EGA);
  setcolor(4);
  setviewport(10, 10, 20, 20, false);
  bar(0, 0, 5, 5);
  moveto(3, 3);
  int driver = Detect;
  int mode = 0;
  // Called while the screen is still open, with no restorecrtmode in between, so initgraph itself
  // has to discard the old picture and settings.
  initgraph(driver, mode, "");
  ASSERT_EQ(graphresult(), grOk);
  EXPECT_EQ(PixelsOf(0).size(), ScreenPixels().size());
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(CurrentViewport(), (ViewPortType{0, 0, 639, 349, true}));
  EXPECT_EQ(getx(), 0);
}

TEST(GraphicsStartup, FailuresLeaveGraphicsClosedAndReportTheirCode) {
  // openResult is handed to StartPlatform as the outcome of opening the display. expectedOpens
  // tells how far initgraph got: a missing driver is noticed before the display is asked, giving
  // 0, while an unreachable display has been asked once.
  struct Case {
    const char* what;
    Adapter adapter;
    bool registerEgaVga, registerCga;
    int openResult;
    int expected;
    int expectedOpens;
  };
  const Case cases[] = {
      {"nothing registered", Adapter::VGA, false, false, 0, grFileNotFound, 0},
      {"CGA without its driver", Adapter::CGA, true, false, 0, grFileNotFound, 0},
      {"EGA with only the CGA driver", Adapter::EGA, false, true, 0, grFileNotFound, 0},
      {"no display reachable", Adapter::VGA, true, true, grNotDetected, grNotDetected, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPlatform(c.adapter, c.openResult);
    if (c.registerEgaVga) registerbgidriver(BuiltInDriverImage(BuiltInDriver::EgaVga));
    if (c.registerCga) registerbgidriver(BuiltInDriverImage(BuiltInDriver::Cga));
    int driver = Detect;
    int mode = 0;
    initgraph(driver, mode, "D:\\FORM");
    EXPECT_EQ(graphresult(), c.expected);
    EXPECT_EQ(graphresult(), grOk);  // reading clears it
    // On failure initgraph also stores the error code in driver, replacing Detect, so callers can
    // learn of it there too.
    EXPECT_EQ(driver, c.expected);
    EXPECT_FALSE(GraphicsOpen());
    EXPECT_EQ(Display().opens, c.expectedOpens);
    putpixel(0, 0, 1);  // nothing to draw on
    EXPECT_EQ(graphresult(), grNoInitGraph);
  }
}

TEST(GraphicsStartup, RegistrationValidatesImages) {
  StartPlatform(Adapter::VGA);
  const unsigned char junk[64] = {};
  // A refused image is reported twice, by a negative return value and by graphresult, and both are
  // checked. Reading graphresult after each call keeps one error from being taken for the next.
  EXPECT_LT(registerbgidriver(junk), 0);
  EXPECT_EQ(graphresult(), grInvalidDriver);
  EXPECT_LT(registerbgifont(junk), 0);
  EXPECT_EQ(graphresult(), grInvalidFont);
  EXPECT_LT(registerbgidriver(nullptr), 0);
  EXPECT_EQ(graphresult(), grInvalidDriver);

  EXPECT_GE(registerbgidriver(BuiltInDriverImage(BuiltInDriver::EgaVga)), 0);
  // A font registers under its own number, the same one that settextstyle takes.
  EXPECT_EQ(registerbgifont(BuiltInFontImage(TriplexFont)), TriplexFont);
  EXPECT_EQ(graphresult(), grOk);
}

TEST(GraphicsStartup, RestoreCrtModeClosesTheDisplayAndStopsDrawing) {
  OpenScreen();
  restorecrtmode();
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(Display().closes, 1);
  // The reference picture is taken after closing, so the test demands only that later drawing
  // changes nothing, not what closing does to the pixels.
  const std::vector<std::uint8_t> before = ScreenPixels();
  setfillstyle(SolidFill, 4);
  bar(0, 0, 100, 100);
  line(0, 0, 50, 50);
  cleardevice();
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_EQ(ScreenPixels(), before);
  restorecrtmode();  // already closed: the backend is not asked again
  EXPECT_EQ(Display().closes, 1);
}

TEST(GraphicsStartup, ResetForgetsRegistrationsAndTheAdapter) {
  // CGA is chosen because the reset goes back to VGA; starting from VGA would not show that the
  // adapter was forgotten.
  OpenScreen(Adapter::CGA);
  ResetGraphics();
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(DetectedAdapter(), Adapter::VGA);
  int driver = Detect;
  int mode = 0;
  initgraph(driver, mode, "");
  EXPECT_EQ(graphresult(), grFileNotFound);
  // No screen is open here, yet the missing font is what gets reported, so that check doesn't wait
  // for initgraph.
  settextstyle(TriplexFont, HorizDir, 1);
  EXPECT_EQ(graphresult(), grFontNotFound);
}

TEST(GraphicsStartup, ErrorMessages) {
  EXPECT_EQ(grapherrormsg(grOk), "No error");
  EXPECT_EQ(grapherrormsg(grNotDetected), "Graphics hardware not detected");
  EXPECT_EQ(grapherrormsg(grFileNotFound), "Device driver file not found");
  EXPECT_EQ(grapherrormsg(grInvalidFont), "Invalid font file");
  // The braces turn the codes into plain int, since a list in a range-for needs a single type. The
  // -99 stands for an unknown code, which must still get a message.
  for (const int code : {int{grNoInitGraph}, int{grInvalidDriver}, int{grFontNotFound}, int{grError}, int{grInvalidFontNum}, -99}) {
    EXPECT_FALSE(grapherrormsg(code).empty());
    EXPECT_NE(grapherrormsg(code), "No error");
  }
}

}  // namespace
