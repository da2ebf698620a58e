// SPDX-License-Identifier: GPL-2.0-or-later
// Graphics start-up: opens the graphics screen and sets up the grid.
#pragma once

// Opens the graphics screen and sets up the bounds and scales (Geometry); on
// failure writes "Grafikfehler: ..." and halts with 1.
void InitGraphics();
