// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing primitives: pixels, lines, rectangles, bars, filled polygons,
// circles and pie slices, all in viewport coordinates.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_internal.h"

namespace graphics_detail {

// Bresenham. The line is always walked from the same end, so a line and its
// reverse give the same pixels (an erase drawn the other way round covers it).
void LineAbs(const PixelBox& box, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             unsigned pattern, bool thick) {
  // Nothing to do when both ends lie beyond the same edge of the clip box; the
  // thick pen reaches one pixel further.
  if ((x1 < box.left - 1 && x2 < box.left - 1) || (x1 > box.right + 1 && x2 > box.right + 1) ||
      (y1 < box.top - 1 && y2 < box.top - 1) || (y1 > box.bottom + 1 && y2 > box.bottom + 1)) {
    return;
  }
  const std::int64_t dxAbs = x2 > x1 ? x2 - x1 : x1 - x2;
  const std::int64_t dyAbs = y2 > y1 ? y2 - y1 : y1 - y2;
  const bool xMajor = dxAbs >= dyAbs;
  if ((xMajor && x1 > x2) || (!xMajor && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int color = State().color;
  const std::int64_t steps = xMajor ? dxAbs : dyAbs;
  const std::int64_t minor = xMajor ? dyAbs : dxAbs;
  const std::int64_t minorStep = xMajor ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
  std::int64_t x = x1;
  std::int64_t y = y1;
  std::int64_t err = 2 * minor - steps;
  for (std::int64_t i = 0; i <= steps; ++i) {
    if ((pattern & (0x8000u >> (i & 15))) != 0) {
      PlotAbs(box, x, y, color);
      if (thick) {
        if (xMajor) {
          PlotAbs(box, x, y - 1, color);
          PlotAbs(box, x, y + 1, color);
        } else {
          PlotAbs(box, x - 1, y, color);
          PlotAbs(box, x + 1, y, color);
        }
      }
    }
    if (err > 0) {
      if (xMajor) {
        y += minorStep;
      } else {
        x += minorStep;
      }
      err -= 2 * steps;
    }
    err += 2 * minor;
    if (xMajor) {
      ++x;
    } else {
      ++y;
    }
  }
}

}  // namespace graphics_detail

using namespace graphics_detail;

namespace {

// Bit patterns of the line styles, used from the most significant bit on.
unsigned LinePattern() {
  const LineSettingsType& s = State().lineSettings;
  switch (s.linestyle) {
    case DottedLn: return 0xCCCC;
    case CenterLn: return 0xFC78;
    case DashedLn: return 0xF0F0;
    case UserBitLn: return s.upattern & 0xFFFF;
    default: return 0xFFFF;
  }
}

// A line in viewport coordinates in the current line style.
void LineRel(const PixelBox& box, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  const ViewPortType& vp = State().viewport;
  LineAbs(box, vp.left + x1, vp.top + y1, vp.left + x2, vp.top + y2, LinePattern(),
          State().lineSettings.thickness == ThickWidth);
}

// Radii larger than this would overflow the exact ellipse arithmetic.
constexpr int kMaxRadius = 16383;

// The vertical radius that makes a circle of radius r look round on a 4:3 display.
std::int64_t VerticalRadius(int r) {
  return std::lround(static_cast<double>(r) * State().height / 480.0);
}

// The outline points of the ellipse with radii rx, ry in the first quadrant
// (x, y >= 0, y measured downwards from the centre as a distance), found with
// the midpoint algorithm; each is mirrored into the other quadrants by the caller.
std::vector<std::pair<std::int64_t, std::int64_t>> QuadrantPoints(std::int64_t rx, std::int64_t ry) {
  std::vector<std::pair<std::int64_t, std::int64_t>> points;
  if (rx == 0 || ry == 0) {
    // Degenerate: a straight line along the longer axis.
    for (std::int64_t x = 0; x <= rx; ++x) points.emplace_back(x, 0);
    for (std::int64_t y = 1; y <= ry; ++y) points.emplace_back(0, y);
    return points;
  }
  const std::int64_t rx2 = rx * rx;
  const std::int64_t ry2 = ry * ry;
  std::int64_t x = 0;
  std::int64_t y = ry;
  // Region 1: the slope is flatter than -1, step in x. The sign of the ellipse
  // function at the midpoint (x + 1, y - 1/2), times 4, picks the next y.
  while (ry2 * x < rx2 * y) {
    points.emplace_back(x, y);
    const std::int64_t f = 4 * ry2 * ((x + 1) * (x + 1) - rx2) + rx2 * (2 * y - 1) * (2 * y - 1);
    if (f >= 0) --y;
    ++x;
  }
  // Region 2: step in y; the midpoint (x + 1/2, y - 1) picks the next x.
  while (y >= 0) {
    points.emplace_back(x, y);
    const std::int64_t f = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * ((y - 1) * (y - 1) - ry2);
    if (f <= 0) ++x;
    --y;
  }
  return points;
}

// The angle in degrees, 0..360, of an offset from the centre of an ellipse with
// radii rx, ry (0 is to the right, 90 straight up).
double EllipseAngle(std::int64_t dx, std::int64_t dy, std::int64_t rx, std::int64_t ry) {
  const double a = std::atan2(-static_cast<double>(dy) / static_cast<double>(std::max<std::int64_t>(ry, 1)),
                              static_cast<double>(dx) / static_cast<double>(std::max<std::int64_t>(rx, 1)));
  const double degrees = a * 180.0 / std::numbers::pi;
  return degrees < 0 ? degrees + 360.0 : degrees;
}

// Whether an angle lies in the sector from start to end (end >= start, less than 360 apart).
bool InSector(double angle, int start, int end) {
  return (angle >= start && angle <= end) || (angle + 360.0 >= start && angle + 360.0 <= end);
}

}  // namespace

void putpixel(int x, int y, int color) {
  if (color < 0 || color > 15) return SetError(grError);
  if (!RequireOpen()) return;
  PlotRel(ClipBox(), x, y, color);
  Touch();
}

unsigned getpixel(int x, int y) {
  const GraphState& g = State();
  const std::int64_t ax = static_cast<std::int64_t>(g.viewport.left) + x;
  const std::int64_t ay = static_cast<std::int64_t>(g.viewport.top) + y;
  if (ax < 0 || ay < 0 || ax >= g.width || ay >= g.height) return 0;
  return g.pixels[static_cast<std::size_t>(ay * g.width + ax)];
}

void line(int x1, int y1, int x2, int y2) {
  if (!RequireOpen()) return;
  LineRel(ClipBox(), x1, y1, x2, y2);
  Touch();
}

void rectangle(int left, int top, int right, int bottom) {
  if (!RequireOpen()) return;
  const PixelBox box = ClipBox();
  LineRel(box, left, top, right, top);
  LineRel(box, right, top, right, bottom);
  LineRel(box, right, bottom, left, bottom);
  LineRel(box, left, bottom, left, top);
  Touch();
}

void bar(int left, int top, int right, int bottom) {
  if (!RequireOpen()) return;
  const PixelBox box = ClipBox();
  const ViewPortType& vp = State().viewport;
  const std::int64_t x1 = vp.left + static_cast<std::int64_t>(std::min(left, right));
  const std::int64_t x2 = vp.left + static_cast<std::int64_t>(std::max(left, right));
  const std::int64_t y1 = std::max(vp.top + static_cast<std::int64_t>(std::min(top, bottom)), box.top);
  const std::int64_t y2 = std::min(vp.top + static_cast<std::int64_t>(std::max(top, bottom)), box.bottom);
  for (std::int64_t y = y1; y <= y2; ++y) FillSpanAbs(box, y, x1, x2);
  Touch();
}

// Fills the pixels whose centres lie inside the polygon (even-odd rule, each
// edge taken as half-open in y so shared vertices count once), then draws the
// closed outline in the drawing colour.
void fillpoly(int numpoints, const Point* points) {
  if (numpoints < 3 || points == nullptr) return SetError(grError);
  if (!RequireOpen()) return;
  const PixelBox box = ClipBox();
  const ViewPortType& vp = State().viewport;
  const std::size_t n = static_cast<std::size_t>(numpoints);

  std::int64_t minY = points[0].y;
  std::int64_t maxY = points[0].y;
  for (std::size_t i = 1; i < n; ++i) {
    minY = std::min<std::int64_t>(minY, points[i].y);
    maxY = std::max<std::int64_t>(maxY, points[i].y);
  }
  minY = std::max(minY, box.top - vp.top);
  maxY = std::min(maxY, box.bottom - vp.top);
  std::vector<double> crossings;
  for (std::int64_t y = minY; y <= maxY; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % n];
      if (a.y == b.y) continue;
      const std::int64_t lo = std::min(a.y, b.y);
      const std::int64_t hi = std::max(a.y, b.y);
      if (y < lo || y >= hi) continue;
      // Exact for screen-sized polygons: the product is an integer a double holds exactly.
      const double t = static_cast<double>(y - a.y) * static_cast<double>(static_cast<std::int64_t>(b.x) - a.x) /
                       static_cast<double>(static_cast<std::int64_t>(b.y) - a.y);
      crossings.push_back(a.x + t);
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const auto x1 = static_cast<std::int64_t>(std::ceil(crossings[i]));
      const auto x2 = static_cast<std::int64_t>(std::floor(crossings[i + 1]));
      FillSpanAbs(box, vp.top + y, vp.left + x1, vp.left + x2);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % n];
    LineRel(box, a.x, a.y, b.x, b.y);
  }
  Touch();
}

void circle(int x, int y, int radius) {
  if (radius < 0 || radius > kMaxRadius) return SetError(grError);
  if (!RequireOpen()) return;
  const PixelBox box = ClipBox();
  const int color = State().color;
  const std::int64_t rx = radius;
  const std::int64_t ry = VerticalRadius(radius);
  for (const auto& [dx, dy] : QuadrantPoints(rx, ry)) {
    PlotRel(box, x + dx, y + dy, color);
    PlotRel(box, x - dx, y + dy, color);
    PlotRel(box, x + dx, y - dy, color);
    PlotRel(box, x - dx, y - dy, color);
  }
  Touch();
}

// The sector from stangle to endangle (degrees, counter-clockwise from the
// right) of the aspect-corrected circle: filled in the fill style, outlined in
// the drawing colour. A sweep of 360 degrees or more is the full disc.
void pieslice(int x, int y, int stangle, int endangle, int radius) {
  if (radius < 0 || radius > kMaxRadius) return SetError(grError);
  if (!RequireOpen()) return;
  const PixelBox box = ClipBox();
  const ViewPortType& vp = State().viewport;
  const int color = State().color;
  const std::int64_t rx = radius;
  const std::int64_t ry = VerticalRadius(radius);

  const bool full = static_cast<std::int64_t>(endangle) - stangle >= 360;
  int start = stangle % 360;
  if (start < 0) start += 360;
  int end = endangle % 360;
  if (end < 0) end += 360;
  if (end < start) end += 360;

  // The widest outline point on each row bounds that row's fill.
  const auto points = QuadrantPoints(rx, ry);
  std::vector<std::int64_t> halfWidth(static_cast<std::size_t>(ry) + 1, 0);
  for (const auto& [dx, dy] : points) {
    auto& w = halfWidth[static_cast<std::size_t>(dy)];
    w = std::max(w, dx);
  }
  for (std::int64_t dy = -ry; dy <= ry; ++dy) {
    const std::int64_t w = halfWidth[static_cast<std::size_t>(dy < 0 ? -dy : dy)];
    const std::int64_t ay = vp.top + static_cast<std::int64_t>(y) + dy;
    if (full) {
      FillSpanAbs(box, ay, vp.left + static_cast<std::int64_t>(x) - w, vp.left + static_cast<std::int64_t>(x) + w);
      continue;
    }
    for (std::int64_t dx = -w; dx <= w; ++dx) {
      if ((dx == 0 && dy == 0) || InSector(EllipseAngle(dx, dy, rx, ry), start, end)) {
        const std::int64_t ax = vp.left + static_cast<std::int64_t>(x) + dx;
        PlotAbs(box, ax, ay, FillColorAt(ax, ay));
      }
    }
  }

  for (const auto& [qx, qy] : points) {
    const std::int64_t offsets[4][2] = {{qx, qy}, {-qx, qy}, {qx, -qy}, {-qx, -qy}};
    for (const auto& o : offsets) {
      if (full || InSector(EllipseAngle(o[0], o[1], rx, ry), start, end)) PlotRel(box, x + o[0], y + o[1], color);
    }
  }
  if (!full) {
    for (const int angle : {start, end}) {
      const double a = angle * std::numbers::pi / 180.0;
      LineRel(box, x, y, x + std::lround(rx * std::cos(a)), y - std::lround(ry * std::sin(a)));
    }
  }
  Touch();
}
