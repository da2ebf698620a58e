// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend (SDL2): window, audio, keyboard and mouse of the host.
#pragma once

#include <memory>
#include <string>

#include "platform/seam/backend.h"

// The window backend at the given pace; F12 saves a screenshot into saveFolder (a replay's:
// where the player started, not the replay's own folder), and the window title names it inside
// shotFolder when one is given (the data folder of --xdg), else by its file name.
std::unique_ptr<Backend> MakeSdlBackend(int ticksPerSecond, bool fullscreen, std::string shotFolder = "",
                                        std::string saveFolder = ".");
