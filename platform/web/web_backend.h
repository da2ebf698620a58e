// SPDX-License-Identifier: GPL-2.0-or-later
// The browser backend (WebAssembly): the screen in a canvas, the speaker through
// Web Audio, keyboard and mouse from the page's events, pacing on the page's clock.
#pragma once

#include <memory>

#include "platform/seam/backend.h"

std::unique_ptr<Backend> MakeWebBackend(int ticksPerSecond);
