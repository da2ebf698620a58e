// SPDX-License-Identifier: GPL-2.0-or-later
// The window's icon: the program's icon picture, which tools/makeicon draws at
// build time with the game's own drawing (the same picture as the installed icons).
#pragma once

#include <SDL.h>

#include <cstdint>

inline constexpr int kWindowIconSize = 64;
// The picture as palette numbers, row by row (generated).
extern const std::uint8_t kWindowIconPixels[kWindowIconSize * kWindowIconSize];

// Gives the window the icon; call once after the window is made. Without memory
// for the picture the window keeps the desktop's default icon.
void SetWindowIcon(SDL_Window* window);
