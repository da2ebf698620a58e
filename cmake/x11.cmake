# SPDX-License-Identifier: GPL-2.0-or-later
# The window backend on X11 uses Xlib itself for three things: it takes over Xlib's error
# handlers (platform/sdl/x11_errors.cpp), so that a window destroyed by another client or a
# lost X connection ends the run as a close of the window does, and no X error ends it
# through Xlib's exit(1); it waits for input on the window's connection itself
# (platform/sdl/x11_wait.cpp); and it sizes the window for full screen where no window
# manager does (platform/sdl/x11_fullscreen.cpp). Without Xlib all three are left out.
if(TARGET prallino_sdl)
  find_package(X11)
  if(X11_FOUND)
    include(CheckSymbolExists)
    set(CMAKE_REQUIRED_INCLUDES ${X11_INCLUDE_DIR})
    set(CMAKE_REQUIRED_LIBRARIES ${X11_X11_LIB})
    check_symbol_exists(XSetIOErrorExitHandler "X11/Xlib.h" PRALLINO_HAVE_XIO_EXIT_HANDLER)
    unset(CMAKE_REQUIRED_INCLUDES)
    unset(CMAKE_REQUIRED_LIBRARIES)
    target_link_libraries(prallino_sdl PUBLIC X11::X11)
    # Public: the window's tests drive an X server of their own through Xlib as well.
    target_compile_definitions(prallino_sdl PUBLIC PRALLINO_HAVE_X11=1)
    if(PRALLINO_HAVE_XIO_EXIT_HANDLER)
      target_compile_definitions(prallino_sdl PUBLIC PRALLINO_HAVE_XIO_EXIT_HANDLER=1)
    endif()
  endif()
endif()
