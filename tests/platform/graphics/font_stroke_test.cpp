// SPDX-License-Identifier: GPL-2.0-or-later
// Stroked glyph metrics and the composed German letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "stroke_layout.h"

namespace {

std::vector<StrokeSegment> Segments(int font, int size, std::string_view text) {
  std::vector<StrokeSegment> out;
  StrokeTextSegments(BuiltInFontImage(font), size, text, out);
  return out;
}

const int kFonts[] = {TriplexFont, SmallFont, SansSerifFont};

TEST(StrokeMetrics, CapitalsSpanTheBoxExactly) {
  // Capitals reach from the capital line (box top) to the base line (box bottom);
  // their strokes stay within the box's width.
  for (const int font : kFonts) {
    for (const int size : {1, 2, 4, 8}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
      const void* image = BuiltInFontImage(font);
      const PixelRect r = SegmentBounds(Segments(font, size, "HEIMAT"));
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.bottom, StrokeTextHeight(image, size));
      EXPECT_GE(r.left, 0);
      EXPECT_LE(r.right, StrokeTextWidth(image, size, "HEIMAT"));
    }
  }
}

TEST(StrokeMetrics, DescendersReachBelowTheBox) {
  const void* image = BuiltInFontImage(TriplexFont);
  EXPECT_GT(SegmentBounds(Segments(TriplexFont, 4, "gyp")).bottom, StrokeTextHeight(image, 4));
}

TEST(StrokeMetrics, WidthAddsUpAndGrowsWithSize) {
  for (const int font : kFonts) {
    SCOPED_TRACE(font);
    const void* image = BuiltInFontImage(font);
    EXPECT_EQ(StrokeTextWidth(image, 4, ""), 0);
    EXPECT_GT(StrokeTextWidth(image, 4, " "), 0);  // a blank still advances
    // Larger sizes are larger; 8 is four times 2.
    EXPECT_LT(StrokeTextHeight(image, 2), StrokeTextHeight(image, 3));
    EXPECT_NEAR(StrokeTextWidth(image, 8, "Hallo"), 4 * StrokeTextWidth(image, 2, "Hallo"), 2);
  }
}

TEST(StrokeMetrics, AdvancesAreSummedBeforeRounding) {
  // Size 8 draws triplex at twice the design size, so its widths are exact;
  // at size 1 a long text must not gain or lose a pixel per letter.
  const void* image = BuiltInFontImage(TriplexFont);
  for (const char letter : {'a', 'e', 'W', 'i'}) {
    SCOPED_TRACE(letter);
    const double units = StrokeTextWidth(image, 8, std::string(1, letter)) / 2.0;
    EXPECT_NEAR(StrokeTextWidth(image, 1, std::string(40, letter)), 40 * units * 3 / 8, 0.5);
  }
}

TEST(StrokeMetrics, LaterGlyphsStartAfterEarlierOnes) {
  const void* image = BuiltInFontImage(TriplexFont);
  const int wide = StrokeTextWidth(image, 2, "AB");
  const PixelRect b = SegmentBounds(Segments(TriplexFont, 2, "AB"));
  const PixelRect a = SegmentBounds(Segments(TriplexFont, 2, "A"));
  EXPECT_GT(b.right, a.right);
  EXPECT_LE(b.right, wide);
}

TEST(StrokeMetrics, SizesOutsideTheRangeAreTakenAsTheNearest) {
  const void* image = BuiltInFontImage(TriplexFont);
  EXPECT_EQ(StrokeTextHeight(image, 0), StrokeTextHeight(image, 1));
  EXPECT_EQ(StrokeTextHeight(image, 11), StrokeTextHeight(image, 10));
  EXPECT_EQ(StrokeTextWidth(image, -5, "Abc"), StrokeTextWidth(image, 1, "Abc"));
}

TEST(StrokeMetrics, CodesWithoutAGlyphShowAQuestionMark) {
  const void* image = BuiltInFontImage(TriplexFont);
  EXPECT_EQ(StrokeTextWidth(image, 4, "\xB3\x01"), StrokeTextWidth(image, 4, "??"));
  EXPECT_EQ(Segments(TriplexFont, 4, "\xC9").size(), Segments(TriplexFont, 4, "?").size());
}

TEST(StrokeMetrics, TinyDotsStayVisible) {
  // At size 1 a dot shrinks to a single pixel (the small font's i); it must
  // still be drawn.
  for (const int font : {TriplexFont, SmallFont}) {
    const int xHeight = SegmentBounds(Segments(font, 1, "x")).top;
    for (const char* text : {"i", "\x84"}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " text " << text);
      const auto segments = Segments(font, 1, text);
      EXPECT_TRUE(std::any_of(segments.begin(), segments.end(), [&](const StrokeSegment& s) {
        return std::max(s.y1, s.y2) < xHeight;
      }));
    }
  }
}

struct Umlaut {
  char composed, base;
  bool capital;
};
const Umlaut kUmlauts[] = {{'\x84', 'a', false}, {'\x94', 'o', false}, {'\x81', 'u', false},
                           {'\x8E', 'A', true},  {'\x99', 'O', true},  {'\x9A', 'U', true}};

TEST(StrokeUmlauts, BaseLetterPlusTwoDotsAbove) {
  for (const int font : kFonts) {
    for (const Umlaut& u : kUmlauts) {
      SCOPED_TRACE(testing::Message() << "font " << font << " code " << int(u.composed & 0xFF));
      const void* image = BuiltInFontImage(font);
      const auto base = Segments(font, 4, std::string(1, u.base));
      const auto composed = Segments(font, 4, std::string(1, u.composed));
      ASSERT_GT(composed.size(), base.size());
      EXPECT_EQ(StrokeTextWidth(image, 4, std::string(1, u.composed)),
                StrokeTextWidth(image, 4, std::string(1, u.base)));
      // The letter itself is unchanged...
      for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(composed[i].x1, base[i].x1);
        EXPECT_EQ(composed[i].y2, base[i].y2);
      }
      // ...and the added strokes lie above it, in two groups left and right of its middle.
      const std::vector<StrokeSegment> dots(composed.begin() + static_cast<long>(base.size()),
                                            composed.end());
      const PixelRect letter = SegmentBounds(base);
      const PixelRect marks = SegmentBounds(dots);
      EXPECT_LT(marks.bottom, letter.top);
      if (u.capital) {
        EXPECT_LT(marks.bottom, 0);  // above the capital line
      }
      const int middle = (letter.left + letter.right) / 2;
      int left = 0, right = 0;
      for (const StrokeSegment& s : dots) {
        if (std::max(s.x1, s.x2) < middle) ++left;
        if (std::min(s.x1, s.x2) > middle) ++right;
      }
      EXPECT_GT(left, 0);
      EXPECT_EQ(left, right);
      EXPECT_EQ(left + right, static_cast<int>(dots.size()));
    }
  }
}

TEST(StrokeUmlauts, SharpSHasItsOwnGlyph) {
  for (const int font : kFonts) {
    SCOPED_TRACE(font);
    const auto sharp = Segments(font, 4, "\xE1");
    ASSERT_FALSE(sharp.empty());
    const PixelRect r = SegmentBounds(sharp);
    EXPECT_LT(r.top, SegmentBounds(Segments(font, 4, "a")).top);  // reaches ascender height
    EXPECT_NE(sharp.size(), Segments(font, 4, "?").size());
  }
}

}  // namespace
