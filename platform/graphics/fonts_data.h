// SPDX-License-Identifier: GPL-2.0-or-later
// Layout of the font tables that tools/makefonts generates into font_data.cpp,
// shared by the generator and by platform/fonts.cpp.
#pragma once

#include <cstdint>

namespace fontdata {

// One point of a Hershey stroke path in font units (y grows downwards);
// x == kPenUp lifts the pen before the next point.
struct StrokeVertex {
  std::int8_t x, y;
};
inline constexpr std::int8_t kPenUp = -128;

// A stroked glyph: its left and right bounds (the advance is right - left) and
// its points vertices[first .. first + count).
struct StrokeGlyph {
  std::int8_t left, right;
  std::uint16_t first, count;
};

// A stroked font for all 256 CP437 codes.
struct StrokeFont {
  const char* name;
  int capLine;   // top of the capitals, font units
  int baseLine;  // base line, font units
  const StrokeGlyph* glyphs;  // 256 entries
  const StrokeVertex* vertices;
  std::uint32_t vertexCount;
  std::uint32_t checksum;  // StrokeFontChecksum of the tables above
};

// FNV-1a over the glyph table and the points, so a damaged table is noticed.
constexpr std::uint32_t StrokeFontChecksum(const StrokeGlyph* glyphs, const StrokeVertex* vertices,
                                           std::uint32_t vertexCount) {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](std::uint32_t byte) { h = (h ^ (byte & 0xFFu)) * 16777619u; };
  for (int c = 0; c < 256; ++c) {
    mix(static_cast<std::uint8_t>(glyphs[c].left));
    mix(static_cast<std::uint8_t>(glyphs[c].right));
    mix(glyphs[c].first);
    mix(glyphs[c].first >> 8);
    mix(glyphs[c].count);
    mix(glyphs[c].count >> 8);
  }
  for (std::uint32_t i = 0; i < vertexCount; ++i) {
    mix(static_cast<std::uint8_t>(vertices[i].x));
    mix(static_cast<std::uint8_t>(vertices[i].y));
  }
  return h;
}

// The 8x8 bitmap font: 8 rows per CP437 code, bit 7 is the leftmost pixel.
extern const std::uint8_t kBitmap8x8[256][8];

extern const StrokeFont kTriplexFont;     // rowmant
extern const StrokeFont kSmallFont;       // rowmans
extern const StrokeFont kSansSerifFont;   // futural

}  // namespace fontdata
