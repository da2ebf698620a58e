// SPDX-License-Identifier: GPL-2.0-or-later
// Full screen on an X server without a window manager: nobody carries out SDL's request,
// so the window keeps its old size while SDL draws for the new one.
#pragma once

#include <SDL.h>

// Where no window manager runs, moves and sizes the X window as full screen asks: the whole
// display in full screen, the rectangle `windowed` (where it was before) otherwise. Nothing elsewhere.
void MatchWindowWithoutManager(SDL_Window* window, const SDL_Rect& windowed);
