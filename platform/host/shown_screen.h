// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as a backend shows it, brought up to the graphics library's screen by the
// library's change marks: only the rows it marked are looked at, and of those only what
// differs from the picture shown counts, so drawing the same pixels again is no change.
// The one taker of the marks in a run: it clears them.
#pragma once

#include <cstdint>
#include <vector>

// A block of changed screen rows and the columns that changed in any of them.
struct ScreenBand {
  int top, bottom, left, right;
};

class ShownScreen {
 public:
  // True when the graphics library has marked pixels since the last Take.
  bool Marked() const;
  // Brings the picture up to the screen and gives what changed as bands, top to bottom: rows
  // next to each other whose changes lie at most nearColumns apart make one band. The whole
  // screen, as one band, when whole is set or the screen has another size than the picture.
  // False (and nothing taken) when there is no screen to show: the graphics are not open.
  bool Take(std::vector<ScreenBand>& bands, bool whole, int nearColumns);
  // The picture shown: one palette number per pixel, row by row.
  const std::vector<std::uint8_t>& Pixels() const { return shown_; }
  // Forgets the picture: the next Take gives the whole screen.
  void Forget();

 private:
  std::vector<std::uint8_t> shown_;
  int width_ = 0;
  int height_ = 0;
};
