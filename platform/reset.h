// SPDX-License-Identifier: GPL-2.0-or-later
// Puts the whole platform back to its start-up state with the given options,
// installing the headless backend (tests) unless a backend is passed.
#pragma once

#include <memory>

#include "platform/options.h"
#include "platform/seam/backend.h"

void ResetPlatform(const PlatformOptions& options, std::unique_ptr<Backend> backend = nullptr);
