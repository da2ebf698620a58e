// SPDX-License-Identifier: GPL-2.0-or-later
// The records of a game: playfield geometry, stars, ball, paddle, counters, the
// values of the ball-speed choice and the player names. Shared by the game, the
// screen toolkit, the mouse and the high scores, which read and write them
// directly. Each record's default is its start-up state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/range_check.h"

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
  bool operator==(const StarRecord&) const = default;
};

struct ShapePoint {
  std::uint16_t x, y;
};

extern CheckedArray<StarRecord, 1, 10> Stars;
extern const CheckedArray<std::uint8_t, 1, 10> StarOutlineColours;
extern const CheckedArray<std::uint8_t, 1, 10> StarFillColours;
extern const ShapePoint StarShape[9];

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
  bool operator==(const BallState&) const = default;
};
extern BallState Ball;

struct PaddleState {
  std::int16_t x = 0, y = 0;
  bool shown = false;
  std::int16_t shownX = 0, shownY = 0;
  bool operator==(const PaddleState&) const = default;
};
extern PaddleState Paddle;
extern const ShapePoint PaddleShape[7];

// The game's counters and choices.
struct GameRecords {
  // Playfield geometry, grid units; set again by the main loop before NewGame.
  std::int16_t FieldLeft = 29;
  std::int16_t FieldTop = 10;

  std::int16_t StarsInPlay = 10;  // 0..10
  std::int16_t CurrentStar = 1;   // 1..10
  std::int16_t StarDivider = 0;
  std::int16_t SpawnDivider = 1;
  double FallSpeed = 0.0;  // pixels per star step, set when the paddle is drawn

  std::int32_t Score = 0;
  std::int32_t SecondScore = 0;
  std::int16_t TimeLeft = 0;
  std::int16_t TimeMinutes = 0;
  std::int16_t TimeSeconds = 0;
  std::int16_t BallsLeft = 0;

  // Values of the ball-speed choice; until the first choice those of "100 %".
  std::int16_t BallDelay = 0;
  double PointsFactor = 1.02;
  double SpeedLevel = 1.0;
  std::uint8_t SpeedMenuKey = 0;  // key the ball-speed menu works on; 0 between menus

  // The player names the high-score list enters.
  std::string PlayerName1;     // the typed name: 8 shown characters and one blank
  std::string PlayerName2;     // emptied by every name entry
  bool NameCancelled = false;  // the last name entry was left with ESC

  bool operator==(const GameRecords&) const = default;
};
extern GameRecords Game;
