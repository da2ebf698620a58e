// SPDX-License-Identifier: GPL-2.0-or-later
#include "records/records.h"

#include "platform/graphics/colours.h"

CheckedArray<StarRecord, 1, 10> Stars;

namespace {
CheckedArray<std::uint8_t, 1, 10> MakeColours(const std::uint8_t (&values)[10]) {
  CheckedArray<std::uint8_t, 1, 10> colours;
  for (int k = 1; k <= 10; ++k) colours[k] = values[k - 1];
  return colours;
}
}  // namespace

const CheckedArray<std::uint8_t, 1, 10> StarOutlineColours =
    MakeColours({LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, LightCyan, LightMagenta,
                 LightBlue, White});
const CheckedArray<std::uint8_t, 1, 10> StarFillColours =
    MakeColours({Blue, Green, Cyan, LightGray, Brown, Magenta, Red, Cyan, Green, Blue});

// A four-pointed star whose tips touch the middles of the sides of its 24 x 24 box.
const ShapePoint StarShape[9] = {{12, 0}, {16, 8}, {24, 12}, {16, 16}, {12, 24},
                                 {8, 16}, {0, 12}, {8, 8},   {12, 0}};

BallState Ball;
PaddleState Paddle;

// A flat hexagon 50 long and 4 high; the sloping ends span 10 pixels each.
const ShapePoint PaddleShape[7] = {{0, 2}, {10, 0}, {40, 0}, {50, 2}, {40, 4}, {10, 4}, {0, 2}};

GameRecords Game;
