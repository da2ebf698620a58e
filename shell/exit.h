// SPDX-License-Identifier: GPL-2.0-or-later
// The exit procedure and the out-of-memory handler.
#pragma once

#include <cstddef>

void ExitProcedure();                       // runs once, at any end but the normal one
int OutOfMemoryHandler(std::size_t size);   // never returns: sweep, then halt with 1
void InstallExitHandlers();                 // handler, SavedExitProcedure, ExitProcedure
