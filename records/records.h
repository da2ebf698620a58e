// The records of a game: playfield geometry, stars, ball, paddle, counters and
// the values of the ball-speed choice. Shared by the game, the screen toolkit,
// the mouse and the high scores, which read and write them directly.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/range_check.h"

// Playfield geometry, grid units; set by the main loop before NewGame.
extern std::int16_t FieldLeft;  // 29
extern std::int16_t FieldTop;   // 10

struct StarRecord {
  std::uint8_t active = 0;
  std::uint8_t outlineColour = 0;
  std::uint8_t fillColour = 0;
  std::int16_t drawnLeft = 0;
  std::int16_t drawnTop = 0;
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
  double exactTop = 0.0;
};

struct ShapePoint {
  std::uint16_t x, y;
};

extern CheckedArray<StarRecord, 1, 10> Stars;
extern const CheckedArray<std::uint8_t, 1, 10> StarOutlineColours;
extern const CheckedArray<std::uint8_t, 1, 10> StarFillColours;
extern const ShapePoint StarShape[9];

extern std::int16_t StarsInPlay;   // 0..10
extern std::int16_t CurrentStar;   // 1..10
extern std::int16_t StarDivider;
extern std::int16_t SpawnDivider;
extern double FallSpeed;  // pixels per star step, set when the paddle is drawn

struct BallState {
  double exactX = 0.0, exactY = 0.0;
  std::int16_t x = 0, y = 0;
  std::int16_t lastX = 0, lastY = 0;
  double vx = 0.0, vy = 0.0;
  std::int16_t reach = 7;  // the resting ball's (+1, -3) plus 4, before any step
  std::int16_t hitX = 0, hitY = 0;
  std::int16_t stepCounter = 0;
  std::int16_t stepPeriod = 0;
  bool waiting = false;
  bool firstDraw = false;
};
extern BallState Ball;

struct PaddleState {
  std::int16_t x = 0, y = 0;
  bool shown = false;
  std::int16_t shownX = 0, shownY = 0;
};
extern PaddleState Paddle;
extern const ShapePoint PaddleShape[7];

extern std::int32_t Score;
extern std::int32_t SecondScore;
extern std::int16_t TimeLeft;
extern std::int16_t TimeMinutes;
extern std::int16_t TimeSeconds;
extern std::int16_t BallsLeft;

// Values of the ball-speed choice; until the first choice those of "100 %".
extern std::int16_t BallDelay;
extern double PointsFactor;
extern double SpeedLevel;

// The player names the high-score list enters.
extern std::string PlayerName1;  // the typed name: 8 shown characters and one blank
extern std::string PlayerName2;  // emptied by every name entry

// Puts every record above back to its start-up state.
void ResetGameRecords();
