// SPDX-License-Identifier: GPL-2.0-or-later
// Holds back standard error for a while. The libraries behind SDL print their own
// complaints while they look for a display or a sound device; the program reports
// what matters itself, in one line each with SDL's reason (no display: a failed
// graphics start-up, then the line; no sound: silence, and the line).
#pragma once

#include <string>

// The line after the text screens of a run that found no display.
std::string NoDisplayLine(const std::string& reason);
// The line of a run that found no sound device and plays silent.
std::string NoSoundLine(const std::string& reason);

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
