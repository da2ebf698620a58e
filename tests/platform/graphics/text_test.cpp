// SPDX-License-Identifier: GPL-2.0-or-later
// Text: the 8x8 font's rendering and justification, stroked text as lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/graphics/graphics_feed.h"

namespace {

// The colour-1 pixels that text in the 8x8 font at a size gives with its box's
// top-left corner at absolute (left, top).
std::set<std::pair<int, int>> ExpectedBitmapText(const std::string& text, int size, int left, int top) {
  std::set<std::pair<int, int>> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cast matters for characters such as \xDB, which are negative where char is signed and
    // would not give the glyph's number.
    const std::uint8_t* glyph = Glyph8x8(static_cast<std::uint8_t>(text[i]));
    // A glyph is eight bytes, one per row, with the top bit leftmost. Each set bit becomes a size
    // x size block: at size 2, column 3 of the second character starts at left + 16 + 6.
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[row] & (0x80 >> col))
          for (int sy = 0; sy < size; ++sy)
            for (int sx = 0; sx < size; ++sx)
              out.insert({left + static_cast<int>(i) * 8 * size + col * size + sx, top + row * size + sy});
  }
  return out;
}

TEST(GraphicsText, BitmapFontPlacedByTheJustification) {
  struct Case {
    int horiz, vert, size;
    int left, top;  // where the box lands for text "Ab\xDB" (3 characters) at (100, 60)
  };
  // Three characters make a box 24 wide and 8 high per unit of size, so centring at size 2 moves
  // it 24 left or 8 up.
  const Case cases[] = {
      {LeftText, TopText, 1, 100, 60},
      {CenterText, CenterText, 1, 100 - 12, 60 - 4},  // the cell spans y - 4 .. y + 3
      {RightText, BottomText, 1, 100 - 24, 60 - 8},
      {CenterText, TopText, 2, 100 - 24, 60},
      {LeftText, CenterText, 2, 100, 60 - 8},
  };
  OpenScreen(Adapter::EGA);
  // Were this glyph blank, a renderer that dropped it would still match the expected set.
  ASSERT_FALSE(ExpectedBitmapText("\xDB", 1, 0, 0).empty()) << "the full block glyph has pixels";
  const std::string text = "Ab\xDB";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horiz * 100 + c.vert * 10 + c.size);
    cleardevice();
    setcolor(1);
    settextstyle(DefaultFont, HorizDir, c.size);
    settextjustify(c.horiz, c.vert);
    EXPECT_EQ(textwidth(text), 24 * c.size);
    EXPECT_EQ(textheight(text), 8 * c.size);
    outtextxy(100, 60, text);
    EXPECT_EQ(PixelsOf(1), ExpectedBitmapText(text, c.size, c.left, c.top));
  }
}

TEST(GraphicsText, BitmapTextIsRelativeToTheViewportAndClippedPixelwise) {
  OpenScreen(Adapter::EGA);
  setviewport(50, 40, 61, 45, true);  // cuts the second glyph and the bottom rows
  setcolor(1);
  // The anchor becomes (52, 41) on screen. The second glyph starts at x = 60, so its columns 60
  // and 61 remain, and rows 41..45 keep five of the eight.
  outtextxy(2, 1, "\xDB\xDB");
  std::set<std::pair<int, int>> want;
  for (const auto& p : ExpectedBitmapText("\xDB\xDB", 1, 52, 41))
    if (p.first <= 61 && p.second <= 45) want.insert(p);
  EXPECT_EQ(PixelsOf(1), want);
  EXPECT_FALSE(want.empty());
}

TEST(GraphicsText, StrokedTextIsItsSegmentsInTheJustifiedBox) {
  OpenScreen(Adapter::EGA);
  const std::string text = "PRALLINO";
  for (const int size : {1, 2, 8}) {
    SCOPED_TRACE(size);
    settextstyle(TriplexFont, HorizDir, size);
    settextjustify(CenterText, CenterText);
    setcolor(14);
    const void* font = BuiltInFontImage(TriplexFont);
    const int width = StrokeTextWidth(font, size, text);
    const int height = StrokeTextHeight(font, size);
    EXPECT_EQ(textwidth(text), width);
    EXPECT_EQ(textheight(text), height);

    cleardevice();
    outtextxy(320, 122, text);
    const std::vector<std::uint8_t> drawn = ScreenPixels();

    cleardevice();
    std::vector<StrokeSegment> segments;
    StrokeTextSegments(font, size, text, segments);
    // Halves are cut to whole pixels just as in BoxStart; rounding differently would shift
    // odd-sized boxes by one pixel.
    const int left = 320 - width / 2;
    const int top = 122 - height / 2;
    // Segments are relative to the box's top-left corner, and redrawing them with line must give
    // the identical screen.
    for (const StrokeSegment& s : segments) line(left + s.x1, top + s.y1, left + s.x2, top + s.y2);
    EXPECT_EQ(drawn, ScreenPixels());
    // Rules out that the two screens matched merely because both were empty.
    EXPECT_FALSE(PixelsOf(14).empty());
  }
}

}  // namespace
