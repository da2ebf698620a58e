// SPDX-License-Identifier: GPL-2.0-or-later
// Where the screen goes in the window: a 4:3 picture, as large as fits, centred
// with black bars. Pure arithmetic, shared by drawing and mouse scaling.
#pragma once

struct FitRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FitRect&) const = default;
};

struct FitSize {
  int w = 0, h = 0;
  bool operator==(const FitSize&) const = default;
};

// The largest 4:3 rectangle inside an output of outW x outH pixels, centred.
FitRect FitFourThree(int outW, int outH);

// The size of the sharp intermediate picture for a screen of w x h pixels shown
// in dest: whole multiples of the screen that are at least the destination size.
// When it equals dest's size no smoothing pass is needed.
FitSize IntermediateSize(int w, int h, const FitRect& dest);

// The first window size for a screen shown at 4:3 within the usable desktop:
// 640 x 480 times the largest step of one half that fits (at least once).
FitSize InitialWindowSize(int usableW, int usableH);
