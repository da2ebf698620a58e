// SPDX-License-Identifier: GPL-2.0-or-later
// Places stroked text the way the graphics library does (the box of
// StrokeTextWidth x StrokeTextHeight justified at the anchor) and measures the
// strokes on screen.
#pragma once

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"

struct PixelRect {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool Empty() const { return left > right; }
  bool Inside(const PixelRect& outer) const {
    return left >= outer.left && top >= outer.top && right <= outer.right && bottom <= outer.bottom;
  }
};

inline int BoxStart(int pos, int extent, int justify, bool horizontal) {
  if (justify == CenterText) return pos - extent / 2;
  const bool atStart = horizontal ? justify == LeftText : justify == TopText;
  return atStart ? pos : pos - extent;
}

inline PixelRect SegmentBounds(const std::vector<StrokeSegment>& segments, int dx = 0, int dy = 0) {
  PixelRect r;
  for (const StrokeSegment& s : segments) {
    r.left = std::min({r.left, s.x1 + dx, s.x2 + dx});
    r.right = std::max({r.right, s.x1 + dx, s.x2 + dx});
    r.top = std::min({r.top, s.y1 + dy, s.y2 + dy});
    r.bottom = std::max({r.bottom, s.y1 + dy, s.y2 + dy});
  }
  return r;
}

// The screen rectangle the strokes of text cover when drawn at (x, y).
inline PixelRect PlacedStrokes(int font, int size, std::string_view text, int x, int y, int horiz,
                               int vert) {
  const void* image = BuiltInFontImage(font);
  const int left = BoxStart(x, StrokeTextWidth(image, size, text), horiz, true);
  const int top = BoxStart(y, StrokeTextHeight(image, size), vert, false);
  std::vector<StrokeSegment> segments;
  StrokeTextSegments(image, size, text, segments);
  return SegmentBounds(segments, left, top);
}
