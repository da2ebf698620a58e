// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the program with its options, from the data folder and the input files to the
// exit code. Whatever a run has started it takes down itself, however it ends.
#pragma once

#include <string>

#include "platform/options.h"

// Runs the program as the options say and returns its exit code; a run that cannot start is
// taken down and says why in one line on standard error.
int RunProgramWith(PlatformOptions options);
// Writes why the program cannot run, as one line on standard error, and returns the exit code.
int RefuseToRun(int exitCode, const std::string& why);
