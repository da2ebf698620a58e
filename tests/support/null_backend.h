// SPDX-License-Identifier: GPL-2.0-or-later
// A machine for the tests that does nothing: no display, no time passing, no
// sound. Tests derive from it what they want to see or change.
#pragma once

#include "platform/seam/backend.h"

class NullBackend : public Backend {
 public:
  int OpenDisplay(int, int) override { return 0; }
  void CloseDisplay() override {}
  double Now() override { return 0; }
  void Pace() override {}
  void Idle() override {}
  void Sleep(double) override {}
  void Pump() override {}
  void Tone(int) override {}
  void Shutdown() override {}
};
