// SPDX-License-Identifier: GPL-2.0-or-later
// The run-time library's own variables: the exit chain and the random seed.
// The defaults are the start-up state; ResetPlatform puts them back.
#pragma once

#include <cstdint>

using ExitProcType = void (*)();

struct SystemVariables {
  ExitProcType ExitProc = nullptr;  // the installed exit procedure, or nullptr
  int ExitCode = 0;                 // the code being halted with
  bool ErrorPending = false;        // set by RunError; an exit procedure may clear it to suppress the report
  std::uint32_t RandSeed = 0;       // the random generator's state
};
extern SystemVariables System;
