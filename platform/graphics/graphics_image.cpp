// SPDX-License-Identifier: GPL-2.0-or-later
// Saved screen rectangles. An image is the width - 1 and the height - 1 as
// 16-bit little-endian numbers, then for each row four bit planes of
// (width + 7) / 8 bytes (plane 0 holds bit 0 of each palette number, the
// leftmost pixel in bit 7), then two spare bytes.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Eight pixels at a time: a plane byte (leftmost pixel in bit 7) spread to one bit 0 per pixel
// byte (leftmost pixel first in memory, as the screen row holds them), and back.
constexpr std::array<std::uint64_t, 256> MakeSpread() {
  std::array<std::uint64_t, 256> table{};
  for (unsigned m = 0; m < 256; ++m) {
    for (unsigned i = 0; i < 8; ++i) {
      if ((m & (0x80u >> i)) != 0) table[m] |= std::uint64_t{1} << (8 * i);
    }
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kSpread = MakeSpread();

std::uint8_t Gather(std::uint64_t pixels, int plane) {
  return static_cast<std::uint8_t>((((pixels >> plane) & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
}

std::uint64_t Load8(const std::uint8_t* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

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
  const GraphState& g = State();
  const std::int64_t firstX = g.viewport.left + rect.left;
  std::uint8_t* row = out + 4;
  for (std::int64_t y = 0; y < rect.height; ++y, row += 4 * bpr) {
    std::fill(row, row + 4 * bpr, 0);
    // Parts of the rectangle beyond the screen read as colour 0.
    const std::int64_t ay = g.viewport.top + rect.top + y;
    if (ay < 0 || ay >= g.height) continue;
    const std::uint8_t* screenRow = &g.pixels[static_cast<std::size_t>(ay * g.width)];
    const std::int64_t xEnd = std::min<std::int64_t>(rect.width, g.width - firstX);
    for (std::int64_t x = std::max<std::int64_t>(0, -firstX); x < xEnd;) {
      if (std::endian::native == std::endian::little && x % 8 == 0 && x + 8 <= xEnd) {
        const std::uint64_t eight = Load8(screenRow + firstX + x);
        for (int plane = 0; plane < 4; ++plane) row[plane * bpr + x / 8] = Gather(eight, plane);
        x += 8;
        continue;
      }
      const unsigned c = screenRow[firstX + x];
      const unsigned bit = 0x80u >> (x & 7);
      std::uint8_t* byte = row + x / 8;
      for (int plane = 0; plane < 4; ++plane) {
        byte[plane * bpr] |= static_cast<std::uint8_t>(bit & (0u - ((c >> plane) & 1u)));
      }
      ++x;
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
  GraphState& g = State();
  const std::int64_t x0 = static_cast<std::int64_t>(g.viewport.left) + left;
  const std::int64_t y0 = static_cast<std::int64_t>(g.viewport.top) + top;
  // The part of the image's columns that lands inside the box.
  const std::int64_t from = std::max<std::int64_t>(0, box.left - x0);
  const std::int64_t to = std::min<std::int64_t>(width - 1, box.right - x0);
  const std::uint8_t* row = in + 4;
  for (std::int64_t y = 0; y < height; ++y, row += 4 * bpr) {
    const std::int64_t ay = y0 + y;
    if (ay < box.top || ay > box.bottom) continue;
    std::uint8_t* out = &g.pixels[static_cast<std::size_t>(ay * g.width)];
    std::int64_t first = to + 1;
    std::int64_t last = from - 1;
    for (std::int64_t x = from; x <= to;) {
      if (std::endian::native == std::endian::little && x % 8 == 0 && x + 7 <= to) {
        const std::uint8_t* planes = row + x / 8;
        const std::uint64_t eight = kSpread[planes[0]] | kSpread[planes[bpr]] << 1 | kSpread[planes[2 * bpr]] << 2 |
                                    kSpread[planes[3 * bpr]] << 3;
        std::uint8_t* at = out + x0 + x;
        const std::uint64_t diff = eight ^ Load8(at);
        if (diff != 0) {
          std::memcpy(at, &eight, sizeof eight);
          first = std::min(first, x + std::countr_zero(diff) / 8);
          last = x + 7 - std::countl_zero(diff) / 8;
        }
        x += 8;
        continue;
      }
      const unsigned shift = 7u - static_cast<unsigned>(x & 7);
      const std::uint8_t* byte = row + x / 8;
      const auto c = static_cast<std::uint8_t>(((byte[0] >> shift) & 1u) | (((byte[bpr] >> shift) & 1u) << 1) |
                                               (((byte[2 * bpr] >> shift) & 1u) << 2) |
                                               (((byte[3 * bpr] >> shift) & 1u) << 3));
      std::uint8_t& pixel = out[x0 + x];
      if (pixel != c) {
        pixel = c;
        first = std::min(first, x);
        last = x;
      }
      ++x;
    }
    if (first <= last) MarkChanged(g, ay, x0 + first, x0 + last);
  }
  Touch();
}
