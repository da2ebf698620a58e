// SPDX-License-Identifier: GPL-2.0-or-later
// Enlarges the indexed screen to the window's picture size on the processor, for the
// window surface: the result of doubling (tripling ...) every pixel and then smoothing
// down to the final size, so pixels stay sharp and rows stay even.
// Only the output rows that changed source rows reach are computed again.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class SharpScaler {
 public:
  // Sizes of the screen and of the picture; call again when either changes.
  void Configure(int srcW, int srcH, int dstW, int dstH);
  bool ConfiguredFor(int srcW, int srcH, int dstW, int dstH) const;

  // The output rows (first, last) that source rows first..last reach.
  std::pair<int, int> OutputRows(int first, int last) const;
  // The output columns (first, last) that source columns left..right reach.
  std::pair<int, int> OutputColumns(int left, int right) const;

  // Scales source rows first..last of the indexed screen (palette as 0xAARRGGBB) and writes
  // the output rows they reach to out, which holds output row OutputRows(first, last).first;
  // pitch is the distance between output rows in pixels.
  void Scale(const std::uint8_t* pixels, const std::uint32_t palette[16], int first, int last, std::uint32_t* out,
             int pitch);
  // The same for source columns left..right only: out holds the output pixel at
  // (OutputRows(first, last).first, OutputColumns(left, right).first). The other
  // columns must have been scaled before, since the last Configure.
  void ScaleRect(const std::uint8_t* pixels, const std::uint32_t palette[16], int first, int last, int left, int right,
                 std::uint32_t* out, int pitch);

 private:
  struct Tap {
    int a = 0, b = 0;       // the two source pixels an output pixel lies between
    std::uint32_t w = 0;    // weight of b, 0..256
  };
  static void MakeTaps(int src, int dst, std::vector<Tap>& taps);

  int srcW_ = 0, srcH_ = 0, dstW_ = 0, dstH_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<std::pair<int, int>> reach_;        // per source row: the output rows it reaches
  std::vector<std::pair<int, int>> columnReach_;  // per source column: the output columns it reaches
  std::vector<std::uint32_t> wide_;         // every source row, scaled to the output width
};
