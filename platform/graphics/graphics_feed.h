// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics library as the backends, the harness and the tests see it, not the
// game: the detected adapter, the visible screen and what changed on it, the palette.
#pragma once

#include <cstdint>
#include <vector>

// The adapter that autodetection finds (default VGA).
enum class Adapter { EGA, VGA, CGA };
void SetDetectedAdapter(Adapter adapter);
Adapter DetectedAdapter();

// The visible screen: one palette number per pixel, row by row.
int ScreenWidth();
int ScreenHeight();
const std::vector<std::uint8_t>& ScreenPixels();
std::uint64_t ScreenVersion();  // changes whenever a pixel may have changed
// The pixels changed since ClearScreenChanges: rows top..bottom (none when top > bottom), and in
// each of them the columns left..right (none when right < left). Every drawing operation marks
// what it writes; a backend that shows the screen takes the marks and clears them.
struct RowChange {
  int left = 1 << 30;
  int right = -1;
};
struct ScreenChanges {
  int top = 0;
  int bottom = -1;
  const RowChange* rows = nullptr;
};
ScreenChanges ChangedScreenRows();
void ClearScreenChanges();

// The 16 palette colours as 0xRRGGBB.
extern const std::uint32_t kPalette[16];

// Puts the library back to its state before initgraph and before any registration.
void ResetGraphics();
