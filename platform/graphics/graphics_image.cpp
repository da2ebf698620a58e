// SPDX-License-Identifier: GPL-2.0-or-later
// Saved screen rectangles. An image is the width - 1 and the height - 1 as
// 16-bit little-endian numbers, then for each row four bit planes of
// (width + 7) / 8 bytes (plane 0 holds bit 0 of each palette number, the
// leftmost pixel in bit 7), then two spare bytes.
#include <algorithm>
#include <cstdint>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_internal.h"

using namespace graphics_detail;

namespace {

// The largest width or height an image header can hold.
constexpr std::int64_t kMaxImageSide = 65536;

struct ImageRect {
  std::int64_t left, top, width, height;
};

// The rectangle with its corners put in order; false when it is too large for an image.
bool NormaliseRect(int left, int top, int right, int bottom, ImageRect& rect) {
  const std::int64_t l = std::min(left, right);
  const std::int64_t t = std::min(top, bottom);
  rect = ImageRect{l, t, static_cast<std::int64_t>(std::max(left, right)) - l + 1,
                   static_cast<std::int64_t>(std::max(top, bottom)) - t + 1};
  return rect.width <= kMaxImageSide && rect.height <= kMaxImageSide;
}

std::int64_t BytesPerPlaneRow(std::int64_t width) { return (width + 7) / 8; }

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
  ImageRect rect{};
  if (!NormaliseRect(left, top, right, bottom, rect)) {
    SetError(grError);
    return 0;
  }
  return static_cast<unsigned>(6 + 4 * BytesPerPlaneRow(rect.width) * rect.height);
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  ImageRect rect{};
  if (bitmap == nullptr || !NormaliseRect(left, top, right, bottom, rect)) return SetError(grError);
  if (!RequireOpen()) return;
  auto* out = static_cast<std::uint8_t*>(bitmap);
  const auto w1 = static_cast<std::uint16_t>(rect.width - 1);
  const auto h1 = static_cast<std::uint16_t>(rect.height - 1);
  out[0] = static_cast<std::uint8_t>(w1 & 0xFF);
  out[1] = static_cast<std::uint8_t>(w1 >> 8);
  out[2] = static_cast<std::uint8_t>(h1 & 0xFF);
  out[3] = static_cast<std::uint8_t>(h1 >> 8);
  const std::int64_t bpr = BytesPerPlaneRow(rect.width);
  std::uint8_t* row = out + 4;
  for (std::int64_t y = 0; y < rect.height; ++y, row += 4 * bpr) {
    std::fill(row, row + 4 * bpr, 0);
    for (std::int64_t x = 0; x < rect.width; ++x) {
      // Parts of the rectangle beyond the screen read as colour 0.
      const auto c = getpixel(static_cast<int>(rect.left + x), static_cast<int>(rect.top + y));
      for (int plane = 0; plane < 4; ++plane) {
        if (((c >> plane) & 1u) != 0) row[plane * bpr + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  row[0] = 0;
  row[1] = 0;
}

void putimage(int left, int top, const void* bitmap, int op) {
  if (bitmap == nullptr || op != CopyPut) return SetError(grError);
  if (!RequireOpen()) return;
  const auto* in = static_cast<const std::uint8_t*>(bitmap);
  const std::int64_t width = (in[0] | (in[1] << 8)) + 1;
  const std::int64_t height = (in[2] | (in[3] << 8)) + 1;
  const std::int64_t bpr = BytesPerPlaneRow(width);
  const PixelBox box = ClipBox();
  const ViewPortType& vp = State().viewport;
  const std::uint8_t* row = in + 4;
  for (std::int64_t y = 0; y < height; ++y, row += 4 * bpr) {
    for (std::int64_t x = 0; x < width; ++x) {
      int c = 0;
      for (int plane = 0; plane < 4; ++plane) {
        if ((row[plane * bpr + x / 8] & (0x80 >> (x % 8))) != 0) c |= 1 << plane;
      }
      PlotAbs(box, static_cast<std::int64_t>(vp.left) + left + x, static_cast<std::int64_t>(vp.top) + top + y, c);
    }
  }
  Touch();
}
