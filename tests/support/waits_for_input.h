// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a piece of the program with an empty script, to see whether it stops
// to wait for the player.
#pragma once

#include <functional>

#include "platform/harness/script.h"
#include "platform/runtime/halt.h"

// Runs f until it looks for input that is not there: true if it was still waiting
// then (its screen is left as it was for inspection).
inline bool WaitsForInput(const std::function<void()>& f) {
  StartScript({});
  bool waiting = false;
  try {
    f();
  } catch (const ScriptEnded&) {
    waiting = true;
  }
  StopScript();
  return waiting;
}
