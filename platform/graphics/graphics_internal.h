// SPDX-License-Identifier: GPL-2.0-or-later
// Inside the graphics library: its one state record and the pixel helpers that
// the drawing, text and image files share. Not for use outside graphics_*.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"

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

GraphState& State();

// Records a graph error for graphresult.
void SetError(int code);
// True when graphics is open; otherwise records grNoInitGraph.
bool RequireOpen();
// Marks the screen as possibly changed.
void Touch();

// Where output may go now: the screen, cut to the viewport when clipping is on.
PixelBox ClipBox();
// Writes one pixel at absolute screen coordinates if it lies inside box.
void PlotAbs(const PixelBox& box, std::int64_t x, std::int64_t y, int color);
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
