// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sharp_scaler.h"

#include <algorithm>
#include <cmath>

namespace {

// a and b mixed, b with weight w of 256; alpha stays opaque.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  // Weight 0 returns a untouched, so a keeps whatever alpha it came with.
  if (w == 0 || a == b) return a;
  const std::uint32_t v = 256 - w;
  // Red and blue go through one multiply without touching each other: the weights add up to 256,
  // so blue peaks at 255 * 256, below bit 16, and red still fits in 32 bits. Blue 0 mixed with 255
  // at w = 64 gives 16320 >> 8 = 63.
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return 0xFF000000u | rb | g;
}

// Rounds down where C++ division rounds towards zero: -1 by 3 gives -((1 + 2) / 3) = -1, not 0. b
// must be positive.
int FloorDiv(long a, int b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// Per source pixel: the first and last output pixel whose taps read it.
template <typename Tap>
void Reach(const std::vector<Tap>& taps, int src, std::vector<std::pair<int, int>>& reach) {
  // The start value is an empty range, first above last. A source pixel that no tap reads, as can
  // happen when shrinking, keeps it and adds nothing in Span.
  reach.assign(static_cast<std::size_t>(src), {static_cast<int>(taps.size()), -1});
  for (int o = 0; o < static_cast<int>(taps.size()); ++o) {
    for (const int s : {taps[static_cast<std::size_t>(o)].a, taps[static_cast<std::size_t>(o)].b}) {
      auto& r = reach[static_cast<std::size_t>(s)];
      r.first = std::min(r.first, o);
      r.second = std::max(r.second, o);
    }
  }
}

// The output span that source pixels first..last reach.
std::pair<int, int> Span(const std::vector<std::pair<int, int>>& reach, int first, int last, int size) {
  // The empty answer also has first above last, so a loop over it runs zero times.
  if (first > last || reach.empty()) return {size, -1};
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(reach.size()) - 1);
  std::pair<int, int> span{size, -1};
  for (int s = first; s <= last; ++s) {
    span.first = std::min(span.first, reach[static_cast<std::size_t>(s)].first);
    span.second = std::max(span.second, reach[static_cast<std::size_t>(s)].second);
  }
  return span;
}

}  // namespace

void SharpScaler::MakeTaps(int src, int dst, std::vector<Tap>& taps) {
  taps.assign(static_cast<std::size_t>(dst), Tap{});
  // Rounded up, so the enlarged image is at least as large as the output: 320 to 800 gives k = 3,
  // that is 960 reduced to 800. When shrinking, k is 1.
  const int k = std::max(1, (dst + src - 1) / src);  // the whole-pixel enlargement
  for (int o = 0; o < dst; ++o) {
    // The output pixel's centre in the enlarged image, sampled between its two nearest texels.
    const double u = (o + 0.5) * src * k / dst - 0.5;
    const double t = std::floor(u);
    const long texel = static_cast<long>(t);
    Tap& tap = taps[static_cast<std::size_t>(o)];
    // With src 2 and dst 3, k is 2. Output pixel 1 has u = 1.5, so texels 1 and 2 fall in source
    // pixels 0 and 1 with w = 128; pixel 0 has u = 0.17, both texels in source pixel 0.
    tap.a = std::clamp(FloorDiv(texel, k), 0, src - 1);
    // At the far edge texel + 1 can lie just past the image; the clamp keeps it on the last source
    // pixel.
    tap.b = std::clamp(FloorDiv(texel + 1, k), 0, src - 1);
    tap.w = tap.a == tap.b ? 0 : static_cast<std::uint32_t>(std::lround((u - t) * 256.0));
  }
}

void SharpScaler::Configure(int srcW, int srcH, int dstW, int dstH) {
  // At least 1, because MakeTaps divides by both sizes.
  srcW_ = std::max(srcW, 1);
  srcH_ = std::max(srcH, 1);
  dstW_ = std::max(dstW, 1);
  dstH_ = std::max(dstH, 1);
  MakeTaps(srcW_, dstW_, columns_);
  MakeTaps(srcH_, dstH_, rows_);
  Reach(rows_, srcH_, reach_);
  Reach(columns_, srcW_, columnReach_);
  // Drops all rows scaled earlier. Until a source row is scaled again, output rows that blend with
  // it mix in opaque black.
  wide_.assign(static_cast<std::size_t>(srcH_) * static_cast<std::size_t>(dstW_), 0xFF000000u);
}

bool SharpScaler::ConfiguredFor(int srcW, int srcH, int dstW, int dstH) const {
  return srcW == srcW_ && srcH == srcH_ && dstW == dstW_ && dstH == dstH_;
}

std::pair<int, int> SharpScaler::OutputRows(int first, int last) const { return Span(reach_, first, last, dstH_); }

std::pair<int, int> SharpScaler::OutputColumns(int left, int right) const {
  return Span(columnReach_, left, right, dstW_);
}

void SharpScaler::Scale(const std::uint8_t* pixels, const std::uint32_t palette[16], int first, int last,
                        std::uint32_t* out, int pitch) {
  ScaleRect(pixels, palette, first, last, 0, srcW_ - 1, out, pitch);
}

void SharpScaler::ScaleRect(const std::uint8_t* pixels, const std::uint32_t palette[16], int first, int last,
                            int left, int right, std::uint32_t* out, int pitch) {
  first = std::max(first, 0);
  last = std::min(last, srcH_ - 1);
  left = std::max(left, 0);
  right = std::min(right, srcW_ - 1);
  if (first > last || left > right) return;
  const auto width = static_cast<std::size_t>(dstW_);
  // Edge columns may also read a source pixel just outside left..right, so pixels must hold valid
  // data there too.
  const auto [x0, x1] = OutputColumns(left, right);
  if (x0 > x1) return;
  for (int s = first; s <= last; ++s) {
    const std::uint8_t* in = pixels + static_cast<std::size_t>(s) * static_cast<std::size_t>(srcW_);
    std::uint32_t* wide = &wide_[static_cast<std::size_t>(s) * width];
    for (int x = x0; x <= x1; ++x) {
      const Tap& c = columns_[static_cast<std::size_t>(x)];
      // The mask keeps the index within the 16 palette entries.
      wide[x] = Mix(palette[in[c.a] & 15], palette[in[c.b] & 15], c.w);
    }
  }
  // An edge row may blend with a source row outside first..last; that one comes from wide_ as an
  // earlier call left it.
  const auto [from, to] = OutputRows(first, last);
  for (int o = from; o <= to; ++o) {
    const Tap& r = rows_[static_cast<std::size_t>(o)];
    const std::uint32_t* a = &wide_[static_cast<std::size_t>(r.a) * width];
    const std::uint32_t* b = &wide_[static_cast<std::size_t>(r.b) * width];
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(o - from) * pitch;
    if (r.w == 0) {
      std::copy(a + x0, a + x1 + 1, row);
    } else {
      for (int x = x0; x <= x1; ++x) row[x - x0] = Mix(a[x], b[x], r.w);
    }
  }
}
