// SPDX-License-Identifier: GPL-2.0-or-later
// The emergency stop that every dialog reaches on Q.
#pragma once

// Q where the program tests for it: clears the graphics screen, halts with 2.
[[noreturn]] void EmergencyStop();
