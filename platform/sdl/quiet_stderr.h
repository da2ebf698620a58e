// SPDX-License-Identifier: GPL-2.0-or-later
// Holds back standard error for a while. The libraries behind SDL print their own
// complaints while they look for a display or a sound device; the program reports
// what matters itself (no display: a failed graphics start-up; no sound: silence).
#pragma once

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
