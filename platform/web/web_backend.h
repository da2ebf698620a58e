// SPDX-License-Identifier: GPL-2.0-or-later
// The browser backend (WebAssembly): the screen in a canvas, the speaker through
// Web Audio, keyboard and mouse from the page's events, pacing on the page's clock.
#pragma once

#include <memory>

#include "platform/seam/backend.h"

std::unique_ptr<Backend> MakeWebBackend(int ticksPerSecond);
// Hands the exit code to the page, which shows the end. (Once the program has waited in
// the browser, main no longer returns to the page, so the page cannot see it return.)
void ShowProgramEnd(int exitCode);
