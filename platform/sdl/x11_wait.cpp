// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/x11_wait.h"

#if defined(PRALLINO_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

bool WaitForX11Input(Uint32 windowId, int timeoutMs) {
  if (SDL_NumJoysticks() > 0 || SDL_NumSensors() > 0) return false;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  // Events Xlib has read already (while waiting for a reply) are not in the socket any more.
  if (XPending(display) > 0) return true;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, timeoutMs);
  return true;
}

#else

bool WaitForX11Input(Uint32, int) { return false; }

#endif
