# SPDX-License-Identifier: GPL-2.0-or-later
# The window backend talks to the X server directly for one thing: full screen without a
# window manager (platform/sdl/x11_fullscreen.cpp). Without Xlib that part is left out.
find_package(X11 QUIET)
if(X11_FOUND AND TARGET prallino_sdl)
  target_compile_definitions(prallino_sdl PRIVATE PRALLINO_X11=1)
  target_link_libraries(prallino_sdl PUBLIC X11::X11)
endif()
