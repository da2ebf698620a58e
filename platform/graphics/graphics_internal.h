// SPDX-License-Identifier: GPL-2.0-or-later
// Inside the graphics library: its one state record and the pixel helpers that
// the drawing, text and image files share. Not for use outside graphics_*.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"

namespace graphics_detail {

// A rectangle in absolute screen pixels, corners inclusive; empty when
// right < left or bottom < top.
struct PixelBox {
  std::int64_t left = 0, top = 0, right = -1, bottom = -1;
};

struct GraphState {
  // Registrations and detection (survive restorecrtmode).
  const void* driverEgaVga = nullptr;
  const void* driverCga = nullptr;
  const void* fonts[4] = {nullptr, nullptr, nullptr, nullptr};  // by font number, 0 unused
  Adapter adapter = Adapter::VGA;
  int error = grOk;

  // The screen.
  bool open = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 0;
  // The pixels changed since the marks were last cleared: per row the columns, and the rows.
  std::vector<RowChange> changedRows;
  int changedTop = 1 << 30;  // none while changedTop > changedBottom
  int changedBottom = -1;

  // Drawing state.
  ViewPortType viewport{};
  int color = White;
  int bkcolor = Black;
  FillSettingsType fill{};
  LineSettingsType lineSettings{};
  TextSettingsType text{};
  int writeMode = 0;
  int cpX = 0, cpY = 0;
};

inline GraphState& State() {
  static GraphState state;
  return state;
}

// Records a graph error for graphresult.
void SetError(int code);
// True when graphics is open; otherwise records grNoInitGraph.
bool RequireOpen();
// Marks the screen as possibly changed.
void Touch();

// Where output may go now: the screen, cut to the viewport when clipping is on.
PixelBox ClipBox();

// Marks columns x1..x2 of row y (on the screen) as changed.
inline void MarkChanged(GraphState& g, std::int64_t y, std::int64_t x1, std::int64_t x2) {
  RowChange& row = g.changedRows[static_cast<std::size_t>(y)];
  row.left = std::min(row.left, static_cast<int>(x1));
  row.right = std::max(row.right, static_cast<int>(x2));
  g.changedTop = std::min(g.changedTop, static_cast<int>(y));
  g.changedBottom = std::max(g.changedBottom, static_cast<int>(y));
}
// Marks the whole screen as changed.
void MarkAllChanged(GraphState& g);

// Writes one pixel at absolute screen coordinates if it lies inside box.
inline void PlotAbs(const PixelBox& box, std::int64_t x, std::int64_t y, int color) {
  if (x < box.left || x > box.right || y < box.top || y > box.bottom) return;
  GraphState& g = State();
  std::uint8_t& pixel = g.pixels[static_cast<std::size_t>(y * g.width + x)];
  const auto value = static_cast<std::uint8_t>(color);
  if (pixel == value) return;
  pixel = value;
  MarkChanged(g, y, x, x);
}
// Writes one pixel at viewport coordinates, clipped.
void PlotRel(const PixelBox& box, std::int64_t x, std::int64_t y, int color);
// Draws a line between absolute points in the drawing colour, both ends
// included, with a 16-bit pen pattern (most significant bit first), one or
// three pixels wide.
void LineAbs(const PixelBox& box, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             unsigned pattern = 0xFFFF, bool thick = false);
// The colour a fill in the current fill style gives at absolute (x, y).
int FillColorAt(std::int64_t x, std::int64_t y);
// Fills absolute row y from x1 to x2 (inclusive) in the fill style, inside box.
void FillSpanAbs(const PixelBox& box, std::int64_t y, std::int64_t x1, std::int64_t x2);

}  // namespace graphics_detail
