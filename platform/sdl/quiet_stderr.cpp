// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// Points descriptor 2 at /dev/null for the object's lifetime and puts the saved descriptor back at
// its end; if either step of the setup fails, saved_ stays -1 and the destructor leaves standard
// error alone.
QuietStderr::QuietStderr() {
  std::fflush(stderr);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  // The copy is numbered 3 or higher, so it cannot take a standard stream's place.
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0) dup2(null, 2);
  close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
}

std::string NoDisplayLine(const std::string& reason) {
  return "prallino: no display (" + (reason.empty() ? std::string("SDL gave no reason") : reason) +
         "): set DISPLAY or WAYLAND_DISPLAY to a running display, or run with --headless";
}

std::string NoSoundLine(const std::string& reason) {
  return "prallino: no sound device (" + (reason.empty() ? std::string("SDL gave no reason") : reason) +
         "): the game runs silent";
}
