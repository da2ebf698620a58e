// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as a backend shows it, taken from the graphics library's marks: the first take
// is the whole screen, later ones only what differs from the picture shown, in bands.
#include "platform/host/shown_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/options.h"
#include "platform/reset.h"

namespace {

void OpenScreen(Adapter adapter) {
  PlatformOptions options;
  options.headless = true;
  options.adapter = adapter;
  ResetPlatform(options);
  registerbgidriver(BuiltInDriverImage(BuiltInDriver::EgaVga));
  registerbgidriver(BuiltInDriverImage(BuiltInDriver::Cga));
  int driver = Detect;
  int mode = 0;
  initgraph(driver, mode, "");
  ASSERT_EQ(graphresult(), grOk);
}

void ExpectBand(const ScreenBand& band, int top, int bottom, int left, int right, const char* what) {
  EXPECT_EQ(band.top, top) << what;
  EXPECT_EQ(band.bottom, bottom) << what;
  EXPECT_EQ(band.left, left) << what;
  EXPECT_EQ(band.right, right) << what;
}

TEST(ShownScreen, TheFirstTakeIsTheWholeScreenThenOnlyWhatChanged) {
  OpenScreen(Adapter::EGA);
  ShownScreen shown;
  std::vector<ScreenBand> bands;
  EXPECT_TRUE(shown.Marked()) << "opening the screen marks it all";
  ASSERT_TRUE(shown.Take(bands, false, 32));
  ASSERT_EQ(bands.size(), 1u);
  ExpectBand(bands[0], 0, 349, 0, 639, "the whole screen");
  EXPECT_FALSE(shown.Marked()) << "the take clears the marks";
  EXPECT_EQ(shown.Pixels(), ScreenPixels());

  ASSERT_TRUE(shown.Take(bands, false, 32));
  EXPECT_TRUE(bands.empty()) << "nothing drawn, nothing changed";

  putpixel(100, 20, 14);
  putpixel(130, 21, 14);  // the next row, near enough: one band
  putpixel(600, 22, 14);  // the row after, far off: a band of its own
  putpixel(5, 200, 9);
  EXPECT_TRUE(shown.Marked());
  ASSERT_TRUE(shown.Take(bands, false, 32));
  ASSERT_EQ(bands.size(), 3u);
  ExpectBand(bands[0], 20, 21, 100, 130, "two rows near each other");
  ExpectBand(bands[1], 22, 22, 600, 600, "a row far off to the side");
  ExpectBand(bands[2], 200, 200, 5, 5, "a row further down");
  EXPECT_EQ(shown.Pixels(), ScreenPixels());
}

TEST(ShownScreen, DrawingWhatIsShownAgainIsNoChange) {
  OpenScreen(Adapter::VGA);
  ShownScreen shown;
  std::vector<ScreenBand> bands;
  shown.Take(bands, false, 32);
  // The ball erased and drawn again in its place: marked, but the same pixels.
  setfillstyle(SolidFill, 12);
  bar(300, 200, 310, 210);
  shown.Take(bands, false, 32);
  setfillstyle(SolidFill, 0);
  bar(300, 200, 310, 210);
  setfillstyle(SolidFill, 12);
  bar(300, 200, 310, 210);
  EXPECT_TRUE(shown.Marked());
  ASSERT_TRUE(shown.Take(bands, false, 32));
  EXPECT_TRUE(bands.empty());
  // Moved by one pixel: only the columns that differ count.
  setfillstyle(SolidFill, 0);
  bar(300, 200, 310, 210);
  setfillstyle(SolidFill, 12);
  bar(301, 200, 311, 210);
  ASSERT_TRUE(shown.Take(bands, false, 32));
  ASSERT_EQ(bands.size(), 1u);
  ExpectBand(bands[0], 200, 210, 300, 311, "the ball one pixel to the right");
}

// The page takes whole rows: with the width as the distance, rows next to each other make one
// band wherever in them the change lies, and rows apart make bands apart.
TEST(ShownScreen, RowsNextToEachOtherMakeOneBandAtTheWidth) {
  OpenScreen(Adapter::CGA);
  ShownScreen shown;
  std::vector<ScreenBand> bands;
  shown.Take(bands, false, 640);
  putpixel(0, 10, 3);
  putpixel(639, 11, 3);
  putpixel(320, 13, 3);
  ASSERT_TRUE(shown.Take(bands, false, 640));
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].top, 10);
  EXPECT_EQ(bands[0].bottom, 11);
  EXPECT_EQ(bands[1].top, 13);
  EXPECT_EQ(bands[1].bottom, 13);
}

TEST(ShownScreen, AWholeFrameAForgottenPictureOrAnotherSizeGiveTheWholeScreen) {
  OpenScreen(Adapter::VGA);
  ShownScreen shown;
  std::vector<ScreenBand> bands;
  shown.Take(bands, false, 32);
  ASSERT_TRUE(shown.Take(bands, true, 32));
  ASSERT_EQ(bands.size(), 1u);
  ExpectBand(bands[0], 0, 479, 0, 639, "asked for the whole frame");
  shown.Forget();
  EXPECT_TRUE(shown.Pixels().empty());
  ASSERT_TRUE(shown.Take(bands, false, 32));
  ASSERT_EQ(bands.size(), 1u);
  ExpectBand(bands[0], 0, 479, 0, 639, "after forgetting");
  // Another adapter: the same picture cannot be compared.
  OpenScreen(Adapter::CGA);
  ClearScreenChanges();
  ASSERT_TRUE(shown.Take(bands, false, 32));
  ASSERT_EQ(bands.size(), 1u);
  ExpectBand(bands[0], 0, 199, 0, 639, "a screen of another size");
}

TEST(ShownScreen, WithoutOpenGraphicsNothingIsTaken) {
  PlatformOptions options;
  options.headless = true;
  ResetPlatform(options);
  ShownScreen shown;
  std::vector<ScreenBand> bands{{1, 2, 3, 4}};
  EXPECT_FALSE(shown.Take(bands, true, 32));
  EXPECT_TRUE(bands.empty());
}

}  // namespace
