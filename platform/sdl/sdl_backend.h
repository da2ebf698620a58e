// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend (SDL2): window, audio, keyboard and mouse of the host.
#pragma once

#include <memory>

#include "platform/seam/backend.h"

std::unique_ptr<Backend> MakeSdlBackend(int ticksPerSecond, bool fullscreen);
