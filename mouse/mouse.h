// The mouse: the driver service turned into a pointer inside the playfield and
// key codes of the keyboard's vocabulary.
#pragma once

#include <cstdint>

#include "platform/mouse_driver.h"

extern bool MouseDriverInUse;
extern MouseRegistersType MouseRegisters;
extern std::int16_t MouseX, MouseY;
extern std::int16_t MouseLastX, MouseLastY;
extern std::int16_t MouseStepX, MouseStepY;
extern std::uint16_t MouseButtons;
extern std::uint8_t MouseKey;
extern bool MouseEvent;

std::uint16_t MouseGridX(std::uint16_t column);
std::uint16_t MouseGridY(std::uint16_t row);

void MouseInit();        // detects and resets the driver while MouseOn
void MouseReset();       // driver reset (pointer to the centre) while in use
void MouseHideCursor();  // driver function 2 while in use
void MouseRead(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons);
void MouseMoveTo(std::int16_t x, std::int16_t y);
void KeepMouseInField();
void MousePoll();

// Sets MouseDriverInUse from MouseOn, never true without a driver found.
void SetMouseDriverInUseFromMouseOn();

void ResetMouseState();
