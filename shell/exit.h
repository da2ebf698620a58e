// The exit procedure, the out-of-memory handler and the emergency stop.
#pragma once

#include <cstddef>

#include "platform/halt.h"

extern ExitProcType SavedExitProcedure;
extern bool OutOfMemoryFlag;

void ExitProcedure();                       // runs once, at any end but the normal one
int OutOfMemoryHandler(std::size_t size);   // never returns: sweep, then halt with 1
void InstallExitHandlers();                 // handler, SavedExitProcedure, ExitProcedure
// Q where the program tests for it: clears the graphics screen, halts with 2.
[[noreturn]] void EmergencyStop();

// Start-up state: no saved exit procedure, OutOfMemoryFlag false.
void ResetExitState();
