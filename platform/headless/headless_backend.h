// SPDX-License-Identifier: GPL-2.0-or-later
// The headless machine: no window and no audio; a virtual clock that moves only
// while the program waits, so that a run is a pure function of its input.
#pragma once

#include <memory>

#include "platform/seam/backend.h"

std::unique_ptr<Backend> MakeHeadlessBackend(int ticksPerSecond);
