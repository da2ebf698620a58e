// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/x11_fullscreen.h"

#if defined(PRALLINO_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#if defined(PRALLINO_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// A window manager that follows the desktop conventions announces itself on the root window.
bool ManagerRunning(Display* display) {
  // True asks only for an atom that already exists. None means no client has ever named it on this
  // server, so no manager can have set the property.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  const bool found = status == Success && type == XA_WINDOW && count == 1;
  // Xlib allocates the data even when the type or count is not the one wanted, so it is freed
  // whatever the result.
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace

void MatchWindowWithoutManager(SDL_Window* window, const SDL_Rect& windowed) {
  SDL_SysWMinfo info;
  // SDL reads the version before it fills in the rest, and fails without it.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (ManagerRunning(display)) return;
  int x = windowed.x, y = windowed.y, w = windowed.w, h = windowed.h;
  // If the display's bounds cannot be had, the windowed rectangle stays in use.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
      x = bounds.x;
      y = bounds.y;
      w = bounds.w;
      h = bounds.h;
    }
  }
  // X answers a zero width or height with a BadValue error.
  if (w <= 0 || h <= 0) return;
  XMoveResizeWindow(display, info.info.x11.window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // The move is only buffered by Xlib; flushing sends it now instead of with some later request.
  XFlush(display);
}

#else

void MatchWindowWithoutManager(SDL_Window*, const SDL_Rect&) {}

#endif
