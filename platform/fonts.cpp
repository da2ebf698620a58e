// Temporary stand-in until the generated font data is wired in: blank glyphs,
// zero-width strokes, images that validate.
#include "platform/fonts.h"

#include "platform/graphics.h"

namespace {
// Hands out the addresses of constant records as driver and font images, and the checks recognise
// an image by that address alone, so a copy of one is refused. Text measured or stroked here comes
// out with no size and no segments.
struct StubImage {
  int kind;  // 0 driver, 1 font
  int id;
};
const StubImage kDrivers[2] = {{0, VGA}, {0, CGA}};
const StubImage kFonts[3] = {{1, 1}, {1, 2}, {1, 3}};
const std::uint8_t kBlank[8] = {};
}  // namespace

const void* BuiltInDriverImage(BuiltInDriver driver) {
  return &kDrivers[driver == BuiltInDriver::EgaVga ? 0 : 1];
}
const void* BuiltInFontImage(int font) {
  if (font < 1 || font > 3) return nullptr;
  return &kFonts[font - 1];
}
int CheckFontImage(const void* image) {
  // f must stay a reference: a copy would have its own address and match no image.
  for (const auto& f : kFonts)
    if (image == &f) return f.id;
  return grInvalidFont;
}
int CheckDriverImage(const void* image) {
  for (const auto& d : kDrivers)
    if (image == &d) return d.id;
  return grInvalidDriver;
}
const std::uint8_t* Glyph8x8(std::uint8_t) { return kBlank; }
int StrokeTextWidth(const void*, int, std::string_view) { return 0; }
int StrokeTextHeight(const void*, int) { return 0; }
void StrokeTextSegments(const void*, int, std::string_view, std::vector<StrokeSegment>& out) {
  // Emptied so that segments from an earlier call are not drawn again.
  out.clear();
}
