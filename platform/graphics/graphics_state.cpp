// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics library's state: registration, opening and closing the screen,
// error codes, the drawing settings, the viewport and the current position.
#include <algorithm>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/seam/backend.h"

namespace graphics_detail {

// A later error overwrites one not yet read, so graphresult reports the most recent.
void SetError(int code) { State().error = code; }

// Used as a guard at the top of a call: on false the caller returns at once, leaving grNoInitGraph
// as the only effect.
bool RequireOpen() {
  if (State().open) return true;
  SetError(grNoInitGraph);
  return false;
}

void Touch() { ++State().version; }

// Both edges are inclusive, so a 640-pixel width gives right = 639. The screen limits apply even
// with clipping off, because PlotAbs and FillSpanAbs index the pixel buffer on the strength of
// this box alone. A viewport may reach past the screen and is cut here; one starting at column 700
// leaves left 700 and right 639, an empty box that rejects all output.
PixelBox ClipBox() {
  const GraphState& g = State();
  PixelBox box{0, 0, g.width - 1, g.height - 1};
  if (g.viewport.clip) {
    box.left = std::max<std::int64_t>(box.left, g.viewport.left);
    box.top = std::max<std::int64_t>(box.top, g.viewport.top);
    box.right = std::min<std::int64_t>(box.right, g.viewport.right);
    box.bottom = std::min<std::int64_t>(box.bottom, g.viewport.bottom);
  }
  return box;
}

void MarkAllChanged(GraphState& g) {
  // This also sizes changedRows to the screen height, which MarkChanged relies on because it
  // indexes by row without a check.
  g.changedRows.assign(static_cast<std::size_t>(g.height), RowChange{0, g.width - 1});
  g.changedTop = 0;
  g.changedBottom = g.height - 1;
}

void PlotRel(const PixelBox& box, std::int64_t x, std::int64_t y, int color) {
  const ViewPortType& vp = State().viewport;
  // The sums are 64-bit, so a coordinate near the int limit cannot wrap round into the box.
  PlotAbs(box, vp.left + x, vp.top + y, color);
}

namespace {

// 8x8 fill patterns, one byte per row, bit 7 leftmost; set bits take the fill
// colour, clear bits colour 0. Aligned to the screen's 8x8 grid.
constexpr std::uint8_t kFillPatterns[13][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // thick slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // user pattern: none can be set, so solid
};

// The range matches the sixteen entries of kPalette.
bool ValidColor(int color) { return color >= 0 && color <= 15; }

// Everything but the registrations and the detected adapter, as after a fresh start.
void ResetDrawingState(GraphState& g) {
  // The size must be set before this runs. With width and height still 0 the viewport ends at -1,
  // -1, which is empty.
  g.viewport = ViewPortType{0, 0, g.width - 1, g.height - 1, true};
  g.color = White;
  g.bkcolor = Black;
  g.fill = FillSettingsType{SolidFill, White};
  g.lineSettings = LineSettingsType{SolidLn, 0, NormWidth};
  g.text = TextSettingsType{DefaultFont, HorizDir, 1, LeftText, TopText};
  g.writeMode = 0;
  g.cpX = 0;
  g.cpY = 0;
}

}  // namespace

int FillColorAt(std::int64_t x, std::int64_t y) {
  const GraphState& g = State();
  const std::uint8_t row = kFillPatterns[g.fill.pattern][y & 7];
  // The mask picks one column of the pattern row. At (10, 5) with light slashes, row 5 is 0x20 and
  // 0x80 >> 2 is also 0x20, so the fill colour results; at (11, 5) the mask is 0x10 and the result
  // is 0.
  return (row & (0x80 >> (x & 7))) != 0 ? g.fill.color : 0;
}

void FillSpanAbs(const PixelBox& box, std::int64_t y, std::int64_t x1, std::int64_t x2) {
  if (y < box.top || y > box.bottom) return;
  // Clipping comes before any indexing, so row[x] below stays within the screen row as long as box
  // does.
  x1 = std::max(x1, box.left);
  x2 = std::min(x2, box.right);
  if (x1 > x2) return;
  GraphState& g = State();
  const std::uint8_t pattern = kFillPatterns[g.fill.pattern][y & 7];
  const auto fill = static_cast<std::uint8_t>(g.fill.color);
  std::uint8_t* row = &g.pixels[static_cast<std::size_t>(y * g.width)];
  // The range starts out reversed, so a span in which no pixel changes value ends with first >
  // last and marks nothing.
  std::int64_t first = x2 + 1;
  std::int64_t last = x1 - 1;
  for (std::int64_t x = x1; x <= x2; ++x) {
    // This must choose the same colour as FillColorAt; the pattern row is looked up once here
    // because y is fixed for the span.
    const std::uint8_t value = (pattern & (0x80 >> (x & 7))) != 0 ? fill : 0;
    if (row[x] == value) continue;
    row[x] = value;
    first = std::min(first, x);
    last = x;
  }
  // One range covers the row: if only columns 3 and 9 changed, 3 to 9 are marked.
  if (first <= last) MarkChanged(g, y, first, last);
}

}  // namespace graphics_detail

using namespace graphics_detail;

// Indexed by colour number, each entry 0xRRGGBB. Entries 8 to 15 add 0x55 to each channel of 0 to
// 7, except that entry 6 has its green lowered to 0x55, which makes it brown, while 14 is yellow.
const std::uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// --- Registration and opening ---

int registerbgidriver(const void* driverImage) {
  const int id = driverImage != nullptr ? CheckDriverImage(driverImage) : grInvalidDriver;
  // Error codes are negative and driver numbers are not, so one return value carries either.
  if (id < 0) {
    SetError(id);
    return id;
  }
  // The CGA image reports the CGA driver; every other valid image is the EGA/VGA one.
  if (id == CGA) {
    State().driverCga = driverImage;
  } else {
    State().driverEgaVga = driverImage;
  }
  return id;
}

int registerbgifont(const void* fontImage) {
  const int font = fontImage != nullptr ? CheckFontImage(fontImage) : grInvalidFont;
  if (font < 0) {
    SetError(font);
    return font;
  }
  // The check also keeps the index within fonts. DefaultFont is refused because it is drawn
  // without a registered image.
  if (font < TriplexFont || font > SansSerifFont) {
    SetError(grInvalidFontNum);
    return grInvalidFontNum;
  }
  // Only the pointer is kept, so the image must outlive its use by the text functions.
  State().fonts[font] = fontImage;
  return font;
}

// Both references are input and output. Success stores the driver and mode chosen; failure puts
// the error code in graphdriver, leaves graphmode alone and records the error for graphresult.
void initgraph(int& graphdriver, int& graphmode, std::string_view /*path*/) {
  GraphState& g = State();
  // The old screen closes before the request is checked, so a failed call leaves graphics closed.
  if (g.open) restorecrtmode();

  // Pick the driver and mode: the detected adapter's highest resolution, or the
  // one asked for.
  int driver = graphdriver;
  int mode = graphmode;
  // With Detect the mode passed in is ignored.
  if (driver == Detect) {
    switch (g.adapter) {
      case Adapter::CGA: driver = CGA; mode = CGAHi; break;
      case Adapter::EGA: driver = EGA; mode = EGAHi; break;
      case Adapter::VGA: driver = VGA; mode = VGAHi; break;
    }
  }
  int width = 640;
  int height = 0;
  int result = grOk;
  const void* image = nullptr;
  // Each driver accepts only its highest mode, and all three are 640 wide, so only the height
  // varies.
  switch (driver) {
    case CGA: height = 200; image = g.driverCga; result = mode == CGAHi ? grOk : grInvalidMode; break;
    case EGA: height = 350; image = g.driverEgaVga; result = mode == EGAHi ? grOk : grInvalidMode; break;
    case VGA: height = 480; image = g.driverEgaVga; result = mode == VGAHi ? grOk : grInvalidMode; break;
    default: result = grInvalidDriver; break;
  }
  // A driver that is not built in would have to come from a file on the path;
  // there are no such files.
  if (result == grOk && image == nullptr) result = grFileNotFound;
  // The display is opened last, so a bad request or an unregistered driver never reaches the
  // backend.
  if (result == grOk) result = ActiveBackend().OpenDisplay(width, height);
  if (result != grOk) {
    SetError(result);
    graphdriver = result;
    return;
  }

  graphdriver = driver;
  graphmode = mode;
  g.open = true;
  // The size comes first because the pixel buffer, the change marks and the default viewport are
  // all derived from it.
  g.width = width;
  g.height = height;
  g.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  MarkAllChanged(g);
  ResetDrawingState(g);
  g.error = grOk;
  Touch();
}

int graphresult() {
  // Reading clears the code, so a second call straight after returns grOk.
  const int code = State().error;
  State().error = grOk;
  return code;
}

std::string grapherrormsg(int errorcode) {
  switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialised";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid file version number";
    default: return "Unknown graphics error";
  }
}

// Only the open flag drops: size, pixels, settings and registrations stay readable, and a repeated
// call does nothing.
void restorecrtmode() {
  GraphState& g = State();
  if (!g.open) return;
  ActiveBackend().CloseDisplay();
  g.open = false;
}

int getmaxx() { return State().width - 1; }
int getmaxy() { return State().height - 1; }
int getmaxcolor() { return 15; }

// --- Viewport, clearing, current position ---

void setviewport(int x1, int y1, int x2, int y2, bool clip) {
  // Only order and sign are checked; the far corner may lie beyond the screen, since ClipBox and
  // clearviewport cut it. A refused call keeps the old viewport and position.
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2) {
    SetError(grError);
    return;
  }
  GraphState& g = State();
  g.viewport = ViewPortType{x1, y1, x2, y2, clip};
  g.cpX = 0;
  g.cpY = 0;
}

void getviewsettings(ViewPortType& viewport) { viewport = State().viewport; }

void cleardevice() {
  if (!RequireOpen()) return;
  GraphState& g = State();
  // The fill is Black whatever bkcolor holds.
  std::fill(g.pixels.begin(), g.pixels.end(), Black);
  MarkAllChanged(g);
  g.cpX = 0;
  g.cpY = 0;
  Touch();
}

void clearviewport() {
  if (!RequireOpen()) return;
  GraphState& g = State();
  const ViewPortType& vp = g.viewport;
  // The box is the whole screen, so the viewport is cleared whether or not its clip flag is set.
  // PlotAbs marks just the pixels that change, unlike cleardevice.
  const PixelBox box{0, 0, g.width - 1, g.height - 1};
  for (std::int64_t y = std::max<std::int64_t>(vp.top, 0); y <= std::min<std::int64_t>(vp.bottom, box.bottom); ++y) {
    for (std::int64_t x = std::max<std::int64_t>(vp.left, 0); x <= std::min<std::int64_t>(vp.right, box.right); ++x) {
      PlotAbs(box, x, y, Black);
    }
  }
  g.cpX = 0;
  g.cpY = 0;
  Touch();
}

void moveto(int x, int y) {
  State().cpX = x;
  State().cpY = y;
}
int getx() { return State().cpX; }
int gety() { return State().cpY; }

// --- Drawing settings ---

void setcolor(int color) {
  if (!ValidColor(color)) return SetError(grError);
  State().color = color;
}
int getcolor() { return State().color; }

void setbkcolor(int color) {
  if (!ValidColor(color)) return SetError(grError);
  State().bkcolor = color;
}
int getbkcolor() { return State().bkcolor; }

void setfillstyle(int pattern, int color) {
  // FillColorAt and FillSpanAbs index kFillPatterns with the stored pattern unchecked, so this
  // test is what keeps them in range.
  if (pattern < EmptyFill || pattern > UserFill || !ValidColor(color)) return SetError(grError);
  State().fill = FillSettingsType{pattern, color};
}
void getfillsettings(FillSettingsType& fill) { fill = State().fill; }

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  if (linestyle < SolidLn || linestyle > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    return SetError(grError);
  }
  // The pattern is cut to its low 16 bits and stored for every style, not just UserBitLn.
  State().lineSettings = LineSettingsType{linestyle, upattern & 0xFFFFu, thickness};
}
void getlinesettings(LineSettingsType& line) { line = State().lineSettings; }

void settextstyle(int font, int direction, int charsize) {
  if (font < DefaultFont || font > SansSerifFont) return SetError(grInvalidFontNum);
  // The range test above must come first, as font is an index here. A stroked font can be selected
  // only once registered.
  if (font != DefaultFont && State().fonts[font] == nullptr) return SetError(grFontNotFound);
  if ((direction != HorizDir && direction != VertDir) || charsize < 1 || charsize > 10) {
    return SetError(grError);
  }
  // Fields are set one by one so that the justification from settextjustify survives.
  TextSettingsType& t = State().text;
  t.font = font;
  t.direction = direction;
  t.charsize = charsize;
}

void settextjustify(int horiz, int vert) {
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) return SetError(grError);
  State().text.horiz = horiz;
  State().text.vert = vert;
}
void gettextsettings(TextSettingsType& text) { text = State().text; }

void setwritemode(int mode) {
  if (mode != 0) return SetError(grError);
  State().writeMode = mode;
}

// Page 0 is the only one, so choosing it needs no work.
void setactivepage(int page) {
  if (page != 0) SetError(grError);
}
void setvisualpage(int page) {
  if (page != 0) SetError(grError);
}

// --- For backends and tests ---

void SetDetectedAdapter(Adapter adapter) { State().adapter = adapter; }
Adapter DetectedAdapter() { return State().adapter; }

int ScreenWidth() { return State().width; }
int ScreenHeight() { return State().height; }
// One colour number per byte, row after row from the top left. The reference stays valid, but
// initgraph and ResetGraphics replace the contents.
const std::vector<std::uint8_t>& ScreenPixels() { return State().pixels; }
std::uint64_t ScreenVersion() { return State().version; }

ScreenChanges ChangedScreenRows() {
  const GraphState& g = State();
  if (g.changedTop > g.changedBottom) return {};
  // The pointer is to row 0, not to changedTop, so index it by screen row. It refers to live marks
  // that ClearScreenChanges resets.
  return {g.changedTop, g.changedBottom, g.changedRows.data()};
}

void ClearScreenChanges() {
  GraphState& g = State();
  // Rows outside the range are already unmarked, so only these need resetting, and before the
  // range itself is lost. With nothing marked the loop does not run.
  for (int y = g.changedTop; y <= g.changedBottom; ++y) g.changedRows[static_cast<std::size_t>(y)] = RowChange{};
  g.changedTop = 1 << 30;
  g.changedBottom = -1;
}
bool GraphicsOpen() { return State().open; }

// Registrations and the detected adapter are dropped too, and the backend's display is not closed
// here.
void ResetGraphics() {
  GraphState& g = State();
  const std::uint64_t version = g.version;
  g = GraphState{};
  ResetDrawingState(g);
  g.version = version + 1;  // a shown screen must notice the change
}
