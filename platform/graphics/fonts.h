// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in fonts and driver images, generated at build time from Debian's
// console and Hershey font packages (see tools/makefonts.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The images that shell registers with registerbgidriver / registerbgifont.
enum class BuiltInDriver { EgaVga, Cga };
const void* BuiltInDriverImage(BuiltInDriver driver);
const void* BuiltInFontImage(int font);  // 1 triplex, 2 small, 3 sans serif

// Size in bytes of every built-in image (an image is read as that many bytes).
std::size_t BuiltInImageBytes();

// Validates an image handed to the register calls; returns its font number
// (1..3) or driver id (EGA for the EGA/VGA image, CGA for the CGA one), or
// grInvalidFont / grInvalidDriver for a missing, damaged or foreign image.
int CheckFontImage(const void* image);
int CheckDriverImage(const void* image);

// The 8x8 bitmap font: 8 rows for a CP437 code, bit 7 is the leftmost pixel.
const std::uint8_t* Glyph8x8(std::uint8_t ch);

// Stroked text, laid out for a font image at a character size (1..10; others
// are taken as the nearest). Size n scales triplex and sans serif to n/4 of
// the Hershey design size (capitals 21 units high), size 1 to 3/8; the small
// font is two thirds of that. Codes without a glyph show as '?'. An invalid
// image lays out nothing.
// Coordinates are pixels relative to the text box's top-left corner; the box is
// StrokeTextWidth wide and StrokeTextHeight high (capital line to base line),
// descenders reach below it.
struct StrokeSegment {
  int x1, y1, x2, y2;
};
int StrokeTextWidth(const void* fontImage, int size, std::string_view text);
int StrokeTextHeight(const void* fontImage, int size);
void StrokeTextSegments(const void* fontImage, int size, std::string_view text,
                        std::vector<StrokeSegment>& out);
