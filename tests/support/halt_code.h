// SPDX-License-Identifier: GPL-2.0-or-later
// The exit code a piece of the program halts with.
#pragma once

#include <functional>

#include "platform/runtime/halt.h"

// Runs f and gives the exit code it halted with, or -1 if it returned.
inline int HaltCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramHalt& halt) {
    return halt.code;
  }
  return -1;
}
