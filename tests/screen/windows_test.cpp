// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/graphics/graphics_feed.h"
#include "platform/runtime/heap.h"
#include "platform/runtime/heap_feed.h"
#include "support/dialog_fixture.h"
#include "support/graphics_state.h"

namespace dialogs {
namespace {

// Opens and closes the five windows through their wrappers and compares the screen pixel by pixel.
// Opening saves what lies under the rectangle in SavedImage, draws two frames and narrows the
// viewport to the inner one; closing puts the saved image back and frees it. The table of slots
// feeds the tests that go through all windows on EGA and CGA, while the others cover the closing
// order, clipping, an empty slot and a heap that is too small. Screen() holds rows of 640 pixels,
// so (x, y) is at y * 640 + x.
struct SlotCase {
  const char* name;
  void (*wrapper)(bool);
  std::uint16_t slot;
  int x1, y1, x2, y2;
  unsigned frame, fill;
};

// The corners are screen pixels and belong to the outer frame: the question window covers 224 to
// 416, which is 193 columns.
const SlotCase kSlots[] = {
    {"help", HelpWindow, 0, 80, 58, 576, 291, 15, 2},
    {"question", QuestionWindow, 1, 224, 145, 416, 204, 15, 8},
    {"score", ScoreWindow, 2, 120, 163, 480, 338, 14, 6},
    {"name", NameWindow, 3, 240, 233, 424, 280, 11, 8},
    {"speed", SpeedWindow, 4, 64, 58, 152, 204, 14, 3},
};

using WindowTest = DialogTest;

TEST_F(WindowTest, EachSlotDrawsItsFramesAndCloseRestoresEveryPixel) {
  for (const SlotCase& c : kSlots) {
    SCOPED_TRACE(c.name);
    const auto before = Screen();
    // Taken before the opening, so that a saved image not given back in full shows up after the
    // close.
    const std::size_t freeBefore = MemAvail();

    c.wrapper(true);
    ASSERT_NE(SavedImage[c.slot].block, nullptr);
    // Outer frame, one pixel of fill, inner frame, then fill.
    EXPECT_EQ(Pixel(c.x1, c.y1), c.frame);
    EXPECT_EQ(Pixel(c.x2, c.y2), c.frame);
    EXPECT_EQ(Pixel(c.x1 + 1, c.y1 + 1), c.fill);
    EXPECT_EQ(Pixel(c.x1 + 2, c.y1 + 2), c.frame);
    EXPECT_EQ(Pixel(c.x2 - 2, c.y2 - 2), c.frame);
    EXPECT_EQ(Pixel(c.x1 + 3, c.y1 + 3), c.fill);
    EXPECT_EQ(Pixel((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2), c.fill);
    // Just outside the rectangle nothing changed.
    EXPECT_EQ(Pixel(c.x1 - 1, c.y1), before[static_cast<std::size_t>(c.y1 * 640 + c.x1 - 1)]);
    EXPECT_EQ(Pixel(c.x2 + 1, c.y2), before[static_cast<std::size_t>(c.y2 * 640 + c.x2 + 1)]);

    // The inset is two pixels on each side: the help window's 80,58 to 576,291 gives 82,60 to
    // 574,289.
    EXPECT_EQ(CurrentViewport(), (ViewPortType{c.x1 + 2, c.y1 + 2, c.x2 - 2, c.y2 - 2, true}));
    EXPECT_EQ(static_cast<unsigned>(getcolor()), c.frame);
    EXPECT_EQ(CurrentText(), (TextSettingsType{DefaultFont, HorizDir, 1, LeftText, CenterText}));

    c.wrapper(false);
    EXPECT_TRUE(Screen() == before);
    // The empty pointer marks the slot as closed, so that another close finds nothing to restore.
    EXPECT_EQ(SavedImage[c.slot].block, nullptr);
    EXPECT_EQ(MemAvail(), freeBefore);
    EXPECT_EQ(CurrentViewport(), (ViewPortType{0, 0, 639, 349, true}));
  }
}

TEST_F(WindowTest, OverlappingWindowsComeBackWhenClosedInReverseOrder) {
  const auto before = Screen();
  // The question rectangle lies wholly inside the help rectangle, so its saved image holds help
  // window pixels. It has to be closed first, while those pixels still belong on the screen.
  HelpWindow(true);
  QuestionWindow(true);
  QuestionWindow(false);
  HelpWindow(false);
  EXPECT_TRUE(Screen() == before);
}

TEST_F(WindowTest, ClosingInOpeningOrderLeavesTheFirstWindowInsideTheSecond) {
  const auto before = Screen();
  HelpWindow(true);
  QuestionWindow(true);
  // This restores the whole help rectangle, wiping out the question window on top of it as well.
  HelpWindow(false);
  QuestionWindow(false);
  // The question window saved the help window's green fill and puts it back.
  EXPECT_EQ(Pixel(300, 170), 2u);
  // Inside the help window but outside the question window, so the second close does not touch it.
  EXPECT_EQ(Pixel(100, 100), before[100 * 640 + 100]);
}

TEST_F(WindowTest, DrawingAreaIsTheInsetRectangleAndClipsOutsideIt) {
  QuestionWindow(true);  // pixels 224,145 to 416,204; drawing area 226,147 to 414,202
  putpixel(0, 0, 4);
  EXPECT_EQ(Pixel(226, 147), 4u);  // the inner frame's top-left pixel
  putpixel(-1, -1, 4);
  // Coordinates count from the drawing area's corner: 226 + 189 = 415 and 147 + 56 = 203, one
  // pixel past it in both directions.
  putpixel(189, 56, 4);
  EXPECT_EQ(Pixel(225, 146), 8u);  // fill between the frames stays
  EXPECT_EQ(Pixel(415, 203), 8u);
  setcolor(4);
  line(-50, 10, 400, 10);  // clipped to x 226..414
  EXPECT_EQ(Pixel(226, 157), 4u);
  EXPECT_EQ(Pixel(414, 157), 4u);
  EXPECT_EQ(Pixel(415, 157), 8u);
  EXPECT_EQ(Pixel(416, 157), 15u);
}

TEST_F(WindowTest, ClosingAnEmptySlotRestoresNothing) {
  const auto before = Screen();
  ScoreWindow(false);
  EXPECT_TRUE(Screen() == before);
  EXPECT_FALSE(Shell.OutOfMemoryFlag);
}

TEST_F(WindowTest, WindowsReachBelowTheCgaScreenAndStillRestoreExactly) {
  Start(Adapter::CGA);
  ASSERT_EQ(getmaxy(), 199);
  const auto before = Screen();
  for (const SlotCase& c : kSlots) {
    SCOPED_TRACE(c.name);
    c.wrapper(true);
    // The name window starts at y 233, wholly below the last CGA row, so it has no visible corner
    // to check.
    if (c.y1 <= 199) {
      EXPECT_EQ(Pixel(c.x1, c.y1), c.frame);  // same pixel position as on EGA
    }
    c.wrapper(false);
    EXPECT_TRUE(Screen() == before);
  }
}

TEST_F(WindowTest, HeapTooSmallForTheSavedImageEndsWithExitCodeOne) {
  // The window is 497 x 234 pixels in four planes: 63 bytes per plane and row, times 4, times 234,
  // is 58,968 bytes.
  SetHeapSize(4000);  // the help window needs about 59,000 bytes
  SetHeapError(OutOfMemoryHandler);
  const auto before = Screen();
  EXPECT_EQ(HaltCode([] { HelpWindow(true); }), 1);
  EXPECT_TRUE(Shell.OutOfMemoryFlag);
  EXPECT_EQ(SavedImage[0].block, nullptr);
  EXPECT_TRUE(Screen() == before);  // the window is never drawn
}

}  // namespace
}  // namespace dialogs
