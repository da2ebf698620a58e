// SPDX-License-Identifier: GPL-2.0-or-later
// Text output: the 8x8 bitmap font scaled by the character size, and the
// stroked fonts drawn as lines, placed by the justification.
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_internal.h"

using namespace graphics_detail;

namespace {

const void* CurrentFontImage() {
  const TextSettingsType& t = State().text;
  return t.font == DefaultFont ? nullptr : State().fonts[t.font];
}

// The start of a box of the given extent so that pos is its justified point.
std::int64_t JustifiedStart(std::int64_t pos, std::int64_t extent, int justify, bool horizontal) {
  if (justify == CenterText) return pos - extent / 2;
  const bool atStart = horizontal ? justify == LeftText : justify == TopText;
  return atStart ? pos : pos - extent;
}

}  // namespace

int textwidth(std::string_view text) {
  const TextSettingsType& t = State().text;
  if (const void* image = CurrentFontImage()) return StrokeTextWidth(image, t.charsize, text);
  const std::int64_t width = std::int64_t{8} * t.charsize * static_cast<std::int64_t>(text.size());
  return static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
}

int textheight(std::string_view /*text*/) {
  const TextSettingsType& t = State().text;
  if (const void* image = CurrentFontImage()) return StrokeTextHeight(image, t.charsize);
  return 8 * t.charsize;
}

// The text is laid out in a box textwidth wide and textheight high; vertical
// text is that box turned a quarter to the left, reading upwards.
void outtextxy(int x, int y, std::string_view text) {
  if (!RequireOpen()) return;
  const GraphState& g = State();
  const TextSettingsType& t = g.text;
  const bool vertical = t.direction == VertDir;
  const std::int64_t width = textwidth(text);
  const std::int64_t height = textheight(text);
  const std::int64_t boxWidth = vertical ? height : width;
  const std::int64_t boxHeight = vertical ? width : height;
  const std::int64_t left = g.viewport.left + JustifiedStart(x, boxWidth, t.horiz, true);
  const std::int64_t top = g.viewport.top + JustifiedStart(y, boxHeight, t.vert, false);
  const PixelBox box = ClipBox();
  const int color = g.color;

  if (const void* image = CurrentFontImage()) {
    std::vector<StrokeSegment> segments;
    StrokeTextSegments(image, t.charsize, text, segments);
    // Strokes are always drawn solid and one pixel wide, whatever the line style.
    for (const StrokeSegment& s : segments) {
      if (vertical) {
        LineAbs(box, left + s.y1, top + width - s.x1, left + s.y2, top + width - s.x2);
      } else {
        LineAbs(box, left + s.x1, top + s.y1, left + s.x2, top + s.y2);
      }
    }
    Touch();
    return;
  }

  const int size = t.charsize;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* glyph = Glyph8x8(static_cast<std::uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[row] & (0x80 >> col)) == 0) continue;
        for (int sy = 0; sy < size; ++sy) {
          for (int sx = 0; sx < size; ++sx) {
            // (u, v): the pixel inside the horizontal text box.
            const std::int64_t u = static_cast<std::int64_t>(i) * 8 * size + col * size + sx;
            const std::int64_t v = row * size + sy;
            if (vertical) {
              PlotAbs(box, left + v, top + width - 1 - u, color);
            } else {
              PlotAbs(box, left + u, top + v, color);
            }
          }
        }
      }
    }
  }
  Touch();
}
