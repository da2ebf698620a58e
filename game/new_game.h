// SPDX-License-Identifier: GPL-2.0-or-later
// The start of a game: ball-speed menu, reset of the game records, playfield,
// spare-ball markers and paddle.
#pragma once

// Runs the ball-speed menu, resets the records and draws a fresh game screen.
void NewGame();
// The star part of NewGame: the counters of their turns, and all ten out of
// play at their start places with their colours.
void SetUpStars();
