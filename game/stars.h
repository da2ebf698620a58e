// SPDX-License-Identifier: GPL-2.0-or-later
// The falling stars: one star in turn falls every 7th tick, new ones start now
// and then, a star at the floor costs 300 points.
#pragma once

#include <cstdint>

#include "records/records.h"

// The star part of one game tick in play.
void AdvanceStars();
// Puts the star's box at grid column `column` just below the field's top wall,
// one pixel under where it counts as drawn.
void PlaceStarAtTop(StarRecord& star, std::uint16_t column);
// Starts star CurrentStar falling if its turn, the time and StarsInPlay allow.
void SpawnStar();
// Paints star k (1..10) over in the field colour where it is drawn.
void EraseStar(int k);
// Draws star k (1..10) with its box at (x, y) and records that position.
void DrawStar(int k, std::int16_t x, std::int16_t y);
