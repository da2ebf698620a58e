// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver service (functions 0, 2, 3, 4 of the standard driver).
// The driver keeps a pointer in screen pixels, moved by the host mouse or a script,
// and held inside the screen (640 x 480 while the graphics screen is closed).
#pragma once

#include <cstdint>

struct MouseRegistersType {
  std::uint16_t AX = 0, BX = 0, CX = 0, DX = 0;
  bool operator==(const MouseRegistersType&) const = default;
};

// False when no driver is installed (--no-mouse): its interrupt vector is empty.
bool MouseVectorInstalled();
// Calls the driver: 0 reset and status (AX 0FFFFh and BX 2 buttons when installed,
// pointer to the centre), 2 hide cursor, 3 BX buttons, CX x, DX y, 4 set position.
// Without a driver nothing happens (function 0 gives AX 0), but the call is counted.
void MouseDriverCall(MouseRegistersType& regs);
