// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/x11_errors.h"

#ifdef PRALLINO_HAVE_X11

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/system.h"
#include "platform/world/input_feed.h"

namespace {

using IOErrorHandler = int (*)(Display*);

// The window being watched, on the connection SDL opened for it.
struct X11Watch {
  Uint32 windowId = 0;
  Display* display = nullptr;
  Window window = 0;
  bool gone = false;  // the window or the connection has gone: later errors follow from it
  IOErrorHandler previousIO = nullptr;  // the connection error handler in force before ours (Xlib's own)
  int told = 0;                         // other errors told on standard error
};

X11Watch Watch;

// SDL still has the window: it was not SDL that took it away.
bool StillOurs() { return SDL_GetWindowFromID(Watch.windowId) != nullptr; }

void WindowGone() {
  Watch.gone = true;
  RequestQuit();
}

// Says what Xlib would before it ended the program: the first few only, so that one
// error repeated every frame does not fill the terminal.
void Tell(Display* display, const XErrorEvent& error) {
  constexpr int kMostTold = 10;
  if (Watch.told >= kMostTold) return;
  ++Watch.told;
  char text[128] = {};
  XGetErrorText(display, error.error_code, text, sizeof text);
  std::fprintf(stderr, "prallino: X error: %s (request %d.%d, resource 0x%lx)\n", text, error.request_code,
               error.minor_code, error.resourceid);
}

// Every X error of the program comes here, whichever of the connections it came on: SDL
// keeps two to the server, and SDL's own handler, which sits above this one while SDL's
// video is up, hands each error on. None ends the program (Xlib's own handler exits).
// An error about the watched window while SDL still has it: the window was taken away,
// and the run ends as a close does. About the window once SDL has closed it, or on the
// window's connection once that has gone: a late answer to a request sent before, which
// changes nothing. Anything else is told on standard error, and the program goes on.
// Calls nothing in Xlib that talks to the server.
int OnXError(Display* display, XErrorEvent* error) {
  const bool aboutTheWindow = Watch.window != 0 && error->resourceid == Watch.window;
  if (aboutTheWindow && StillOurs()) {
    WindowGone();
    return 0;
  }
  if (aboutTheWindow || (display == Watch.display && Watch.gone)) return 0;
  Tell(display, *error);
  return 0;
}

#ifdef PRALLINO_HAVE_XIO_EXIT_HANDLER
// The window's connection has its own exit handler (below). SDL keeps a second
// connection beside it, which it does not hand out, so none can be set there: Xlib ends
// the program when this returns. SDL uses it only to wake its own event wait, which the
// program does not use on X11 (platform/sdl/x11_wait.h), and closes it with its video;
// after the server has gone, that is the last thing the run does (see OnConnectionLost),
// so the program ends here with the exit code it has already settled on.
int OnConnectionError(Display* display) {
  if (display == Watch.display) return 0;
  if (Watch.gone && Watch.display != nullptr) std::exit(System.ExitCode);
  return Watch.previousIO != nullptr ? Watch.previousIO(display) : 0;
}

// Xlib would exit after this. Returning leaves the connection dead: every later call
// on it returns at once, and the program goes on to take in the request. SDL waits
// for the window's unmapping when it closes it; that event is put in the queue here,
// as no more can come. SDL's video stays up (one more use of it) until SDL shuts
// down at the end of the run, so that its other connection is not closed sooner.
void OnConnectionLost(Display* display, void*) {
  if (display != Watch.display || Watch.gone) return;
  WindowGone();
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = display;
  unmapped.xunmap.event = Watch.window;
  unmapped.xunmap.window = Watch.window;
  XPutBackEvent(display, &unmapped);
}
#endif

// Another client destroyed the window: SDL itself takes no notice.
int OnEvent(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || event->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = event->syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == Watch.window && StillOurs()) WindowGone();
  return 0;
}

}  // namespace

void InstallX11ErrorHandlers() {
  // With SDL's video up, its handler is in force above ours already.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
  XSetErrorHandler(OnXError);
#ifdef PRALLINO_HAVE_XIO_EXIT_HANDLER
  const IOErrorHandler previousIO = XSetIOErrorHandler(OnConnectionError);
  if (previousIO != OnConnectionError) Watch.previousIO = previousIO;
#endif
}

void WatchX11Window(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Watch.windowId = windowId;
  Watch.display = info.info.x11.display;
  Watch.window = info.info.x11.window;
  Watch.gone = false;
#ifdef PRALLINO_HAVE_XIO_EXIT_HANDLER
  XSetIOErrorExitHandler(Watch.display, OnConnectionLost, nullptr);
#endif
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_DelEventWatch(OnEvent, nullptr);
  SDL_AddEventWatch(OnEvent, nullptr);
}

#else

void InstallX11ErrorHandlers() {}
void WatchX11Window(Uint32) {}

#endif
