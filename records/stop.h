// The two ends of the program that every layer may reach: the emergency stop on
// Q, and the flag the out-of-memory handler raises while it ends the program.
#pragma once

// Set by the out-of-memory handler; windows then leave the heap alone.
extern bool OutOfMemoryFlag;

// Q where the program tests for it: clears the graphics screen, halts with 2.
[[noreturn]] void EmergencyStop();
