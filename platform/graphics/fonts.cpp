// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in font and driver images and the layout of stroked text.
#include "platform/graphics/fonts.h"

#include <cstring>

#include "platform/graphics/fonts_data.h"
#include "platform/graphics/graphics.h"

namespace {

using fontdata::StrokeFont;
using fontdata::StrokeGlyph;
using fontdata::StrokeVertex;

// What a driver image describes: the adapter's modes.
struct DriverMode {
  int mode, width, height;
};
struct DriverData {
  const char* name;
  int modeCount;
  DriverMode modes[2];
};
constexpr DriverData kEgaVgaData = {"EGAVGA", 2, {{EGAHi, 640, 350}, {VGAHi, 640, 480}}};
constexpr DriverData kCgaData = {"CGA", 1, {{CGAHi, 640, 200}, {0, 0, 0}}};

// The header that font and driver images share. The check word covers the
// fixed fields, so a damaged header is told apart from a good one.
constexpr char kFontMagic[8] = {'P', 'R', 'L', 'F', 'O', 'N', 'T', '\x1A'};
constexpr char kDriverMagic[8] = {'P', 'R', 'L', 'D', 'R', 'V', 'R', '\x1A'};
constexpr std::uint16_t kImageVersion = 1;

struct ImageHeader {
  char magic[8];
  std::uint16_t version;
  std::int16_t id;  // font number or driver id
  std::uint16_t check;
  std::uint16_t reserved;  // always 0; keeps the header free of padding
  const void* data;
};
static_assert(sizeof(ImageHeader) == 16 + sizeof(void*), "no padding inside an image");

constexpr std::uint16_t HeaderCheck(const char (&magic)[8], std::uint16_t version, std::int16_t id) {
  std::uint32_t h = 0x1D0F;
  for (const char c : magic) h = (h * 31u + static_cast<std::uint8_t>(c)) & 0xFFFFu;
  h = (h * 31u + version) & 0xFFFFu;
  h = (h * 31u + static_cast<std::uint16_t>(id)) & 0xFFFFu;
  return static_cast<std::uint16_t>(h ^ 0xA55Au);
}

constexpr ImageHeader FontImage(std::int16_t number, const StrokeFont* font) {
  ImageHeader h{{}, kImageVersion, number, HeaderCheck(kFontMagic, kImageVersion, number), 0, font};
  for (int i = 0; i < 8; ++i) h.magic[i] = kFontMagic[i];
  return h;
}
constexpr ImageHeader DriverImage(std::int16_t id, const DriverData* data) {
  ImageHeader h{{}, kImageVersion, id, HeaderCheck(kDriverMagic, kImageVersion, id), 0, data};
  for (int i = 0; i < 8; ++i) h.magic[i] = kDriverMagic[i];
  return h;
}

// EGA/VGA reports the EGA driver number; the same image serves both adapters.
const ImageHeader kDriverImages[2] = {DriverImage(EGA, &kEgaVgaData), DriverImage(CGA, &kCgaData)};
const ImageHeader kFontImages[3] = {FontImage(TriplexFont, &fontdata::kTriplexFont),
                                    FontImage(SmallFont, &fontdata::kSmallFont),
                                    FontImage(SansSerifFont, &fontdata::kSansSerifFont)};

const StrokeFont* BuiltInStrokeFont(int number) {
  switch (number) {
    case TriplexFont: return &fontdata::kTriplexFont;
    case SmallFont: return &fontdata::kSmallFont;
    case SansSerifFont: return &fontdata::kSansSerifFont;
    default: return nullptr;
  }
}

// Reads the header of an image without assuming it is aligned or well formed.
ImageHeader ReadHeader(const void* image) {
  ImageHeader h;
  std::memcpy(&h, image, sizeof h);
  return h;
}

bool HeaderValid(const ImageHeader& h, const char (&magic)[8]) {
  return std::memcmp(h.magic, magic, sizeof magic) == 0 && h.version == kImageVersion &&
         h.reserved == 0 && h.check == HeaderCheck(magic, h.version, h.id);
}

// Every glyph's points lie inside the point table and the tables are unchanged.
bool StrokeFontIntact(const StrokeFont& font) {
  if (font.glyphs == nullptr || font.vertices == nullptr) return false;
  if (font.baseLine <= font.capLine) return false;
  for (int c = 0; c < 256; ++c) {
    const StrokeGlyph& g = font.glyphs[c];
    if (static_cast<std::uint32_t>(g.first) + g.count > font.vertexCount) return false;
  }
  return fontdata::StrokeFontChecksum(font.glyphs, font.vertices, font.vertexCount) == font.checksum;
}

// The font behind a registered image; images are checked when they are
// registered, so here only the header is read.
const StrokeFont* FontOf(const void* image) {
  if (image == nullptr) return nullptr;
  const ImageHeader h = ReadHeader(image);
  if (!HeaderValid(h, kFontMagic)) return nullptr;
  const StrokeFont* font = BuiltInStrokeFont(h.id);
  return font == h.data ? font : nullptr;
}

// Pixels per font unit at a character size, as a fraction over kScaleDen.
// Triplex and sans serif draw size n at n/4 of the Hershey design size (a
// capital is 21 units high, so about 5 pixels per size step), except size 1 at
// 3/8 so that its capitals stay as tall as those of the 8x8 font. The small
// font is two thirds of that at every size.
constexpr int kScaleDen = 24;
constexpr int kSizeNumerator[11] = {0, 9, 12, 18, 24, 30, 36, 42, 48, 54, 60};
int ScaleNumerator(const StrokeFont* font, int size) {
  if (size < 1) size = 1;
  if (size > 10) size = 10;
  const int num = kSizeNumerator[size];
  return font == &fontdata::kSmallFont ? num * 2 / 3 : num;
}

// units * num / kScaleDen, rounded to the nearest pixel, halves away from zero.
int Scale(long units, int num) {
  const long v = units * num;
  const long magnitude = v < 0 ? -v : v;
  const long rounded = (2 * magnitude + kScaleDen) / (2 * kScaleDen);
  return static_cast<int>(v < 0 ? -rounded : rounded);
}

const StrokeGlyph& GlyphOf(const StrokeFont& font, char ch) {
  return font.glyphs[static_cast<std::uint8_t>(ch)];
}

}  // namespace

std::size_t BuiltInImageBytes() { return sizeof(ImageHeader); }

const void* BuiltInDriverImage(BuiltInDriver driver) {
  return &kDriverImages[driver == BuiltInDriver::EgaVga ? 0 : 1];
}

const void* BuiltInFontImage(int font) {
  if (font < TriplexFont || font > SansSerifFont) return nullptr;
  return &kFontImages[font - TriplexFont];
}

int CheckFontImage(const void* image) {
  const StrokeFont* font = FontOf(image);
  if (font == nullptr || !StrokeFontIntact(*font)) return grInvalidFont;
  return ReadHeader(image).id;
}

int CheckDriverImage(const void* image) {
  if (image == nullptr) return grInvalidDriver;
  const ImageHeader h = ReadHeader(image);
  if (!HeaderValid(h, kDriverMagic)) return grInvalidDriver;
  if (h.id == EGA && h.data == &kEgaVgaData) return EGA;
  if (h.id == CGA && h.data == &kCgaData) return CGA;
  return grInvalidDriver;
}

const std::uint8_t* Glyph8x8(std::uint8_t ch) { return fontdata::kBitmap8x8[ch]; }

int StrokeTextWidth(const void* fontImage, int size, std::string_view text) {
  const StrokeFont* font = FontOf(fontImage);
  if (font == nullptr) return 0;
  long units = 0;
  for (const char ch : text) {
    const StrokeGlyph& g = GlyphOf(*font, ch);
    units += g.right - g.left;
  }
  return Scale(units, ScaleNumerator(font, size));
}

int StrokeTextHeight(const void* fontImage, int size) {
  const StrokeFont* font = FontOf(fontImage);
  if (font == nullptr) return 0;
  return Scale(font->baseLine - font->capLine, ScaleNumerator(font, size));
}

// Each glyph is placed at the sum of the advances before it, in font units,
// and only then scaled, so rounding does not add up along the text. A stroke
// that shrinks to one pixel is kept as a point, so small dots stay visible.
void StrokeTextSegments(const void* fontImage, int size, std::string_view text,
                        std::vector<StrokeSegment>& out) {
  out.clear();
  const StrokeFont* font = FontOf(fontImage);
  if (font == nullptr) return;
  const int num = ScaleNumerator(font, size);
  long penX = 0;
  for (const char ch : text) {
    const StrokeGlyph& g = GlyphOf(*font, ch);
    const StrokeVertex* v = font->vertices + g.first;
    int pathStart = -1;
    bool pathDrawn = false;
    int lastX = 0, lastY = 0;
    const auto closePath = [&] {
      if (pathStart >= 0 && !pathDrawn) out.push_back({lastX, lastY, lastX, lastY});
      pathStart = -1;
      pathDrawn = false;
    };
    for (int i = 0; i < g.count; ++i) {
      if (v[i].x == fontdata::kPenUp) {
        closePath();
        continue;
      }
      const int x = Scale(penX + v[i].x - g.left, num);
      const int y = Scale(v[i].y - font->capLine, num);
      if (pathStart >= 0 && (x != lastX || y != lastY)) {
        out.push_back({lastX, lastY, x, y});
        pathDrawn = true;
      }
      if (pathStart < 0) pathStart = i;
      lastX = x;
      lastY = y;
    }
    closePath();
    penX += g.right - g.left;
  }
}
