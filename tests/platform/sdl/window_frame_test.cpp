// SPDX-License-Identifier: GPL-2.0-or-later
// What the window shows, on SDL's offscreen driver (drawn on the processor into the window
// surface): after any sequence of drawing, on every adapter and window size, the window
// holds exactly the headless screen scaled as a whole and letterboxed in black; and a
// screen that did not change presents nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/sdl/display_fit.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sharp_scaler.h"
#include "support/screen_fixture.h"

namespace {

// The screen scaled as a whole into a window of the surface's size, as 0xRRGGBB.
std::vector<std::uint32_t> Expected(int windowW, int windowH) {
  std::uint32_t colours[16];
  // SharpScaler gets opaque colours; the top byte is masked off again below, since the comparison
  // is on 0xRRGGBB.
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | kPalette[i];
  const FitRect dest = FitFourThree(windowW, windowH);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(dest.w) * static_cast<std::size_t>(dest.h));
  // A new scaler and all rows each time: the expected picture owes nothing to earlier frames, so a
  // spot the display failed to update shows up as a difference.
  SharpScaler scaler;
  scaler.Configure(ScreenWidth(), ScreenHeight(), dest.w, dest.h);
  scaler.Scale(ScreenPixels().data(), colours, 0, ScreenHeight() - 1, picture.data(), dest.w);
  // Zero is black, so the bars around the picture are compared as well.
  std::vector<std::uint32_t> window(static_cast<std::size_t>(windowW) * static_cast<std::size_t>(windowH), 0);
  for (int y = 0; y < dest.h; ++y) {
    for (int x = 0; x < dest.w; ++x) {
      window[static_cast<std::size_t>((dest.y + y) * windowW + dest.x + x)] =
          picture[static_cast<std::size_t>(y * dest.w + x)] & 0xFFFFFFu;
    }
  }
  return window;
}

// Holds one display and a clock of its own. A test calls Open, draws with the graphics calls, then
// presents at times it chooses, so no result hangs on the real time.
class WindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver names when its subsystems start, so they must be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Runs after a failed assertion too, so the window does not outlive its test.
  void TearDown() override { display_.Close(); }

  void Open(Adapter adapter) {
    // The screen comes first: its width and height, which depend on the adapter, are what the
    // display is opened with.
    StartHeadlessScreen(adapter);
    ASSERT_EQ(display_.Open(ScreenWidth(), ScreenHeight(), false), grOk);
    // PresentAndCompare reads the window surface, so the display must be drawing there and not
    // through a renderer.
    ASSERT_STREQ(display_.RendererName(), "surface");
  }

  // Presents (without waiting for the refresh period) and compares the window with the screen.
  void PresentAndCompare(const char* step) {
    display_.PresentIfDue(now_ += 100.0, true);
    // Fetched anew each time, because SDL's window surface is no longer valid once the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(display_.WindowId()));
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    const std::vector<std::uint32_t> expected = Expected(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
      // The pitch counts bytes and may be more than four times the width, so the row is found in
      // bytes before the cast to pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        Uint8 r = 0, g = 0, b = 0;
        // Takes the channel order of the surface out of the comparison.
        SDL_GetRGB(row[x], surface->format, &r, &g, &b);
        const std::uint32_t got = static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
        ASSERT_EQ(got, expected[static_cast<std::size_t>(y * surface->w + x)])
            << step << ": window pixel " << x << "," << y << " of " << surface->w << "x" << surface->h;
      }
    }
  }

  SdlDisplay display_;
  double now_ = 0.0;
};

// Each step draws over what the ones before it left, so their order matters. With three adapters,
// three sizes, and the opened window plus seven steps, the window is compared 72 times.
TEST_F(WindowFrame, TheWindowShowsTheScreenAfterEveryStepOnEveryAdapterAndSize) {
  std::vector<std::uint8_t> image;
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"title", [] {
         setfillstyle(SolidFill, Blue);
         bar(0, 0, getmaxx(), getmaxy());
         settextstyle(TriplexFont, HorizDir, 4);
         setcolor(Yellow);
         outtextxy(40, 40, "PRALLINO");
       }},
      {"a window opens", [&image] {
         // The buffer must have its size before getimage fills it. It lives outside the steps
         // because the closing window puts the same pixels back.
         image.resize(imagesize(100, 50, 300, 150));
         getimage(100, 50, 300, 150, image.data());
         setfillstyle(SolidFill, LightGray);
         bar(100, 50, 300, 150);
         setcolor(Red);
         rectangle(102, 52, 298, 148);
       }},
      {"the ball moves", [] {
         setfillstyle(SolidFill, LightGray);
         // The old place and the new one overlap: 150 to 157 is wiped, then 153 to 160 drawn. The
         // pixel in the bottom row changes a second area far below in the same frame.
         bar(150, 80, 157, 87);
         setfillstyle(SolidFill, White);
         bar(153, 82, 160, 89);
         putpixel(600, getmaxy(), LightGreen);
       }},
      {"two changes far apart in the same rows", [] {
         // Columns 3 and 636 in rows 60 and 61: an update that follows only one of the two changes
         // leaves the other out of date.
         putpixel(3, 60, Yellow);
         putpixel(636, 61, Yellow);
       }},
      {"the window closes", [&image] { putimage(100, 50, image.data(), CopyPut); }},
      {"a star at the edge", [] {
         setfillstyle(SolidFill, Magenta);
         // The corner at x 639 reaches the last column of a 640 pixel wide screen, where there is
         // no neighbour to the right.
         const Point star[] = {{620, 0}, {639, 10}, {625, 25}};
         fillpoly(3, star);
       }},
      {"cleared", [] { cleardevice(); }},
  };
  for (const Adapter adapter : {Adapter::VGA, Adapter::EGA, Adapter::CGA}) {
    // The first size is exactly 4:3, the second is wider and gets bars at the sides, the third is
    // narrower and gets them above and below.
    for (const auto& [w, h] : {std::pair{960, 720}, std::pair{1000, 640}, std::pair{500, 420}}) {
      Open(adapter);
      SDL_SetWindowSize(SDL_GetWindowFromID(display_.WindowId()), w, h);
      SDL_Event event;
      // The display learns of the new size from the window events, so they are handed over before
      // the first comparison.
      while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_WINDOWEVENT) display_.HandleWindowEvent(event.window);
      }
      PresentAndCompare("opened");
      for (const auto& [name, draw] : steps) {
        draw();
        PresentAndCompare(name);
      }
      display_.Close();
    }
  }
}

TEST_F(WindowFrame, AStillScreenPresentsNothing) {
  Open(Adapter::EGA);
  EXPECT_TRUE(display_.PresentIfDue(now_ += 100.0));
  const long frames = display_.Frames();
  // 100 ms is far more than a refresh period, so a refusal here can only mean that there was
  // nothing new to show.
  EXPECT_FALSE(display_.PresentIfDue(now_ += 100.0));
  // The ball erased and drawn again in the same place: the pixels are as shown.
  setfillstyle(SolidFill, White);
  bar(50, 50, 57, 57);
  EXPECT_TRUE(display_.PresentIfDue(now_ += 100.0));
  setfillstyle(SolidFill, Black);
  bar(50, 50, 57, 57);
  setfillstyle(SolidFill, White);
  bar(50, 50, 57, 57);
  // Drawing calls were made, but the pixels ended as they were last shown: what counts is the
  // content, not that something was drawn.
  EXPECT_FALSE(display_.PresentIfDue(now_ += 100.0));
  EXPECT_FALSE(display_.PresentPending());
  // Only the first white square added a frame.
  EXPECT_EQ(display_.Frames(), frames + 1);
}

// Times are in milliseconds. After the frame at 1005 the next is due by about 1021.7, one sixtieth
// of a second later; a change at 1006 stays pending until then.
TEST_F(WindowFrame, AChangeWaitsOnlyForTheNextRefreshPeriodUnlessInputMakesItUrgent) {
  Open(Adapter::VGA);
  ASSERT_TRUE(display_.PresentIfDue(1005.0));
  putpixel(1, 1, White);
  EXPECT_FALSE(display_.PresentIfDue(1006.0)) << "one frame in this refresh period already";
  EXPECT_TRUE(display_.PresentPending());
  EXPECT_LE(display_.NextPresentMs(), 1005.0 + 1000.0 / 60.0);
  EXPECT_TRUE(display_.PresentIfDue(display_.NextPresentMs()));
  putpixel(2, 2, White);
  // 15 ms before the frame is due, so it is the urgent flag that lets it through.
  EXPECT_TRUE(display_.PresentIfDue(display_.NextPresentMs() - 15.0, true)) << "input the program reacted to";
}

// The arguments are the video driver, the renderer asked for by name, and whether there is
// graphics hardware. A memory driver draws on the processor even with hardware there. On other
// drivers a named renderer decides, and without a name the hardware does: x11 without hardware
// gives true, but asking for opengles2 turns that to false.
TEST(DrawOnProcessor, WithoutGraphicsHardwareOrOnAMemoryDriverNoRendererIsTried) {
  EXPECT_TRUE(DrawOnProcessor("offscreen", nullptr, true));
  EXPECT_TRUE(DrawOnProcessor("dummy", "", true));
  EXPECT_TRUE(DrawOnProcessor("x11", nullptr, false));
  EXPECT_FALSE(DrawOnProcessor("x11", nullptr, true));
  EXPECT_FALSE(DrawOnProcessor("x11", "opengles2", false)) << "a renderer asked for by name";
  EXPECT_TRUE(DrawOnProcessor("x11", "software", true));
  EXPECT_FALSE(DrawOnProcessor("wayland", "opengl", true));
}

}  // namespace
