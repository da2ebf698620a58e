// The screen's grid: graphics start-up, the full-screen bounds, the measured
// and the fixed grid-to-pixel conversions.
#pragma once

#include <cstdint>

extern std::int16_t GraphDriver;
extern std::int16_t GraphMode;
extern std::int16_t GraphErrorCode;
extern std::uint16_t ScreenMinX, ScreenMinY, ScreenMaxX, ScreenMaxY;
extern std::uint16_t GridLeft, GridTop, GridRight, GridBottom;
extern double ScaleX, ScaleY;

// Opens the graphics screen and sets up the bounds and scales; on failure writes
// "Grafikfehler: ..." and halts with 1.
void InitGraphics();

std::uint16_t GridX(std::uint16_t column);  // column * ScaleX, rounded
std::uint16_t GridY(std::uint16_t row);     // row * ScaleY, rounded
std::uint16_t FixedGridX(std::uint16_t column);  // over a 640-wide area
std::uint16_t FixedGridY(std::uint16_t row);     // over a 350-high area

// Sets the full-screen viewport with clipping on.
void SetFullScreenViewport();

// Rounds to the nearest integer, halves away from zero.
long RoundHalfAway(double v);

// Start-up state: driver, mode, error code, bounds, grid and scales all 0.
void ResetGeometry();
