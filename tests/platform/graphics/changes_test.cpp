// SPDX-License-Identifier: GPL-2.0-or-later
// The marks of changed pixels that a backend shows the screen by: every operation that
// writes pixels marks each one it changes (checked against a full compare of the screen),
// and writing what is already there marks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/graphics/graphics_feed.h"

namespace {

// Runs each drawing call of a table on a freshly opened, patterned VGA screen and compares a copy
// of the pixels taken before the call with the screen after it. The marks are state shared by all
// drawing calls, so each test clears them before the writes it wants to judge. A second test reads
// the marks directly on a CGA screen: after opening, after clearing and after single pixels.
struct Case {
  std::string name;
  std::function<void()> draw;
};

// Every pixel that differs from before lies inside the marks of its row.
void ExpectMarked(const std::vector<std::uint8_t>& before, const std::string& name) {
  const ScreenChanges changes = ChangedScreenRows();
  const int w = ScreenWidth();
  int changed = 0;
  for (int y = 0; y < ScreenHeight(); ++y) {
    for (int x = 0; x < w; ++x) {
      const auto i = static_cast<std::size_t>(y * w + x);
      if (before[i] == ScreenPixels()[i]) continue;
      ++changed;
      // The row test comes first, so rows[y] is read only within top to bottom. Marks may be wider
      // than the change: an unchanged pixel inside them passes.
      ASSERT_TRUE(y >= changes.top && y <= changes.bottom && x >= changes.rows[y].left && x <= changes.rows[y].right)
          << name << ": pixel " << x << "," << y << " changed unmarked";
    }
  }
  // Without a single changed pixel the loop would pass having checked nothing.
  EXPECT_GT(changed, 0) << name << " draws something";
}

TEST(ScreenChanges, EveryWritingOperationMarksWhatItChanges) {
  // Captured by reference and refilled by getimage for each case, so it has to outlive the table.
  std::vector<std::uint8_t> image(imagesize(0, 0, 40, 30) + 10);
  const std::vector<Case> cases = {
      {"putpixel", [] { putpixel(5, 6, 9); }},
      {"line", [] { line(-20, 3, 700, 400); }},
      {"thick dashed line", [] { setlinestyle(DashedLn, 0, ThickWidth); line(10, 10, 300, 12); }},
      {"rectangle", [] { rectangle(20, 30, 200, 100); }},
      {"patterned bar", [] { setfillstyle(HatchFill, 12); bar(5, 5, 120, 90); }},
      {"bar in a viewport", [] { setviewport(100, 100, 150, 140, true); setfillstyle(SolidFill, 3); bar(-10, -10, 80, 80); }},
      {"fillpoly", [] {
         const Point points[] = {{10, 10}, {200, 40}, {90, 150}, {30, 60}};
         setfillstyle(SolidFill, 6);
         fillpoly(4, points);
       }},
      {"circle", [] { circle(320, 240, 100); }},
      {"pieslice", [] { setfillstyle(SolidFill, 5); pieslice(300, 200, 30, 250, 60); }},
      {"full pieslice", [] { setfillstyle(SolidFill, 5); pieslice(300, 200, 0, 360, 60); }},
      {"8x8 text", [] { settextstyle(DefaultFont, HorizDir, 2); outtextxy(13, 17, "Hallo \x81"); }},
      {"vertical text", [] { settextstyle(DefaultFont, VertDir, 1); outtextxy(400, 300, "abc"); }},
      {"stroked text", [] { settextstyle(TriplexFont, HorizDir, 3); outtextxy(50, 300, "Restzeit"); }},
      {"putimage, clipped and unaligned", [&image] { putimage(-3, 471, image.data(), CopyPut); putimage(613, 5, image.data(), CopyPut); }},
      {"clearviewport", [] { setviewport(10, 10, 200, 100, true); clearviewport(); }},
      {"cleardevice", [] { cleardevice(); }},
  };
  for (const Case& c : cases) {
    OpenScreen(Adapter::VGA);
    // A busy screen to draw on, and an image of part of it.
    setfillstyle(XHatchFill, 14);
    bar(0, 0, 639, 479);
    setfillstyle(SolidFill, 2);
    // The grabbed image is solid colour 2, which differs from the pattern it is later put on; the
    // corner is then blacked out, so putpixel(5, 6, 9) is sure to change its pixel.
    bar(0, 0, 40, 30);
    getimage(0, 0, 40, 30, image.data());
    setfillstyle(SolidFill, 0);
    bar(0, 0, 40, 30);
    setcolor(10);
    // Has to follow the background: its marks would otherwise remain and could hide a missing one.
    ClearScreenChanges();
    const std::vector<std::uint8_t> before = ScreenPixels();
    c.draw();
    ExpectMarked(before, c.name);
  }
}

TEST(ScreenChanges, WritingWhatIsThereMarksNothingAndOpeningMarksAll) {
  OpenScreen(Adapter::CGA);
  const ScreenChanges opened = ChangedScreenRows();
  EXPECT_EQ(opened.top, 0);
  EXPECT_EQ(opened.bottom, 199);
  EXPECT_EQ(opened.rows[150].left, 0);
  EXPECT_EQ(opened.rows[150].right, 639);
  ClearScreenChanges();
  // Top greater than bottom is how an empty set of marks shows.
  EXPECT_GT(ChangedScreenRows().top, ChangedScreenRows().bottom);
  setfillstyle(SolidFill, 0);
  bar(10, 10, 100, 100);  // black on black
  putpixel(3, 3, 0);
  EXPECT_GT(ChangedScreenRows().top, ChangedScreenRows().bottom);
  // A row keeps one span, so pixels at 7 and 90 give 7 to 90, with the untouched ones between
  // included.
  putpixel(7, 40, 4);
  putpixel(90, 40, 4);
  const ScreenChanges two = ChangedScreenRows();
  EXPECT_EQ(two.top, 40);
  EXPECT_EQ(two.bottom, 40);
  EXPECT_EQ(two.rows[40].left, 7);
  EXPECT_EQ(two.rows[40].right, 90);
}

}  // namespace
