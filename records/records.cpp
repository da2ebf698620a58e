#include "records/records.h"

#include "platform/graphics/colours.h"

std::int16_t FieldLeft = 29;
std::int16_t FieldTop = 10;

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

std::int16_t StarsInPlay = 10;
std::int16_t CurrentStar = 1;
std::int16_t StarDivider = 0;
std::int16_t SpawnDivider = 1;
double FallSpeed = 0.0;

BallState Ball;
PaddleState Paddle;

// A flat hexagon 50 long and 4 high; the sloping ends span 10 pixels each.
const ShapePoint PaddleShape[7] = {{0, 2}, {10, 0}, {40, 0}, {50, 2}, {40, 4}, {10, 4}, {0, 2}};

std::int32_t Score = 0;
std::int32_t SecondScore = 0;
std::int16_t TimeLeft = 0;
std::int16_t TimeMinutes = 0;
std::int16_t TimeSeconds = 0;
std::int16_t BallsLeft = 0;

// Until the first ball-speed choice the values of the fastest line ("100 %") hold.
std::int16_t BallDelay = 0;
double PointsFactor = 1.02;
double SpeedLevel = 1.0;

std::string PlayerName1;
std::string PlayerName2;

void ResetGameRecords() {
  FieldLeft = 29;
  FieldTop = 10;
  for (int k = 1; k <= 10; ++k) Stars[k] = StarRecord{};
  StarsInPlay = 10;
  CurrentStar = 1;
  StarDivider = 0;
  SpawnDivider = 1;
  FallSpeed = 0.0;
  Ball = BallState{};  // reach 7: the first tick's wall tests read it before any step
  Paddle = PaddleState{};
  Score = 0;
  SecondScore = 0;
  TimeLeft = 0;
  TimeMinutes = 0;
  TimeSeconds = 0;
  BallsLeft = 0;
  BallDelay = 0;
  PointsFactor = 1.02;
  SpeedLevel = 1.0;
}
