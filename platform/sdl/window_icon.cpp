// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/window_icon.h"

#include "platform/graphics/graphics_feed.h"

void SetWindowIcon(SDL_Window* window) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWindowIconSize, kWindowIconSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  for (int y = 0; y < kWindowIconSize; ++y) {
    // The pitch counts bytes and may exceed the width of a row, so the row address is worked out
    // in bytes before the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kWindowIconSize; ++x)
      row[x] = 0xFF000000u | kPalette[kWindowIconPixels[y * kWindowIconSize + x] & 0x0F];
  }
  SDL_SetWindowIcon(window, surface);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(surface);
}
