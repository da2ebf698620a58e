// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse: the driver service turned into a pointer inside the playfield and
// key codes of the keyboard's vocabulary (moves as arrow scan codes, left
// button 13, right 73, middle 81). Without a driver in use the graphics current
// position stands in for the pointer, and no driver call is ever made.
#pragma once

#include <cstdint>

#include "platform/devices/mouse_driver.h"

// What the last look for the driver (a reset and its status) found. Switching
// the mouse on again goes by it, so the driver is not reset at every M.
enum class MouseDriverLook { NotYet, Found, Absent };

// The mouse records; the defaults are the start-up state (thresholds 1).
struct MouseState {
  bool MouseDriverInUse = false;             // driver calls are made only while true
  MouseRegistersType MouseRegisters;         // persists between calls: unset fields keep their values
  std::int16_t MouseX = 0, MouseY = 0;          // pointer as last read, after clamping
  std::int16_t MouseLastX = 0, MouseLastY = 0;  // reference that movement is measured against
  std::int16_t MouseStepX = 1, MouseStepY = 1;  // movement thresholds in pixels (1, or 50 in menus)
  std::uint16_t MouseButtons = 0;            // bit 0 left, 1 right, 2 middle; 0 after a move
  std::uint8_t MouseKey = 0;                 // key code of the last poll
  bool MouseEvent = false;                   // the last poll produced a key code
  MouseDriverLook driverLook = MouseDriverLook::NotYet;
  bool operator==(const MouseState&) const = default;
};
extern MouseState Mouse;

// Grid column/row to pixels with this module's own rounding (not GridX/GridY).
std::uint16_t MouseGridX(std::uint16_t column);
std::uint16_t MouseGridY(std::uint16_t row);

void MouseInit();        // detects and resets the driver while MouseOn; sets MouseDriverInUse
void MouseReset();       // driver reset (pointer to the centre) while in use
void MouseHideCursor();  // driver function 2 while in use
// Pointer and buttons from the driver; without it the graphics current position, buttons untouched.
void MouseRead(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons);
// Moves the driver's pointer, or the graphics current position without a driver.
void MouseMoveTo(std::int16_t x, std::int16_t y);
// Holds MouseX/MouseY inside the paddle's range and moves the pointer if it clamped.
void KeepMouseInField();
// One poll: movement and button key codes into MouseKey/MouseEvent; waits while a button is held.
void MousePoll();

// Sets MouseDriverInUse from MouseOn (after the mouse question and on M), with no
// driver call when MouseInit has already looked for the driver: true only while
// MouseOn is set and that look found it. A run that has not looked yet resets the
// driver once to find out.
void SetMouseDriverInUseFromMouseOn();
