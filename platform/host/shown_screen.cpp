// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/shown_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"

// Keeps a copy of the picture last handed to a backend and compares it with the graphics library's
// pixels. The library's marks say which rows and columns to look at, the comparison trims them to
// what really differs, and the copy is updated in the same pass. A mark range whose top lies below
// its bottom means nothing was drawn.
bool ShownScreen::Marked() const {
  const ScreenChanges changes = ChangedScreenRows();
  return changes.top <= changes.bottom;
}

bool ShownScreen::Take(std::vector<ScreenBand>& bands, bool whole, int nearColumns) {
  bands.clear();
  if (!GraphicsOpen()) return false;
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  const auto& pixels = ScreenPixels();
  const auto bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (w <= 0 || h <= 0 || pixels.size() < bytes) return false;
  // With another size the old rows no longer line up, so everything is copied afresh.
  if (whole || width_ != w || height_ != h || shown_.size() != bytes) {
    shown_.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
    width_ = w;
    height_ = h;
    ClearScreenChanges();
    bands.push_back({0, h - 1, 0, w - 1});
    return true;
  }
  const ScreenChanges changes = ChangedScreenRows();
  bool open = false;
  ScreenBand band{};
  for (int y = std::max(changes.top, 0); y <= std::min(changes.bottom, h - 1); ++y) {
    const RowChange& marks = changes.rows[y];
    int left = std::max(marks.left, 0);
    int right = std::min(marks.right, w - 1);
    const std::uint8_t* now = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    std::uint8_t* was = &shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    // Drawn over with what was there (the ball erased and drawn again in its place) is no change.
    while (left <= right && now[left] == was[left]) ++left;
    while (right >= left && now[right] == was[right]) --right;
    // A row without a real change also splits bands, since the next one no longer follows
    // band.bottom directly.
    if (left > right) continue;
    std::memcpy(was + left, now + left, static_cast<std::size_t>(right - left + 1));
    // With nearColumns 8, columns 10 to 20 join a row starting at 28, but not one starting at 29.
    if (open && band.bottom == y - 1 && left <= band.right + nearColumns && right >= band.left - nearColumns) {
      band.bottom = y;
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
      continue;
    }
    if (open) bands.push_back(band);
    band = {y, y, left, right};
    open = true;
  }
  if (open) bands.push_back(band);
  // The early returns leave the marks in place for a later call.
  ClearScreenChanges();
  return true;
}

void ShownScreen::Forget() {
  shown_.clear();
  width_ = 0;
  height_ = 0;
}
