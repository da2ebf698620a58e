// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse interface: driver functions 0 (reset and status), 2 (hide cursor),
// 3 (position and buttons) and 4 (set position), the pointer's clamping to the
// paddle's range and the translation of moves and buttons into key codes.
#include "screen/mouse.h"

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "records/records.h"
#include "screen/geometry.h"

MouseState Mouse;

namespace {

constexpr std::uint16_t kFunctionReset = 0;
constexpr std::uint16_t kFunctionHideCursor = 2;
constexpr std::uint16_t kFunctionRead = 3;
constexpr std::uint16_t kFunctionMoveTo = 4;

// Moves read as the arrow keys; the buttons as Enter, PgUp and PgDn.
constexpr std::uint8_t kLeftButtonKey = kKeyEnter;
constexpr std::uint8_t kRightButtonKey = kScanPgUp;
constexpr std::uint8_t kMiddleButtonKey = kScanPgDn;

// p = (n * max) mod 65536, then p / parts rounded with halves away from zero.
std::uint16_t MouseGrid(std::uint16_t n, std::uint16_t max, double parts) {
  const std::uint32_t product = static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(max);
  const std::uint16_t p = static_cast<std::uint16_t>(product & 0xFFFFu);
  return static_cast<std::uint16_t>(RoundHalfAway(p / parts));
}

// Grid arguments are 16-bit unsigned: a field position is taken modulo 65536.
std::uint16_t Word(int value) { return static_cast<std::uint16_t>(value); }

// What every movement event does once its test holds.
void MovementEvent(std::uint8_t code) {
  KeepMouseInField();
  Mouse.MouseKey = code;
  Mouse.MouseLastX = Mouse.MouseX;
  Mouse.MouseLastY = Mouse.MouseY;
  Mouse.MouseButtons = 0;
  Mouse.MouseEvent = true;
}

}  // namespace

std::uint16_t MouseGridX(std::uint16_t column) { return MouseGrid(column, Geometry.ScreenMaxX, 80.0); }

std::uint16_t MouseGridY(std::uint16_t row) { return MouseGrid(row, Geometry.ScreenMaxY, 60.0); }

void MouseInit() {
  Mouse.MouseDriverInUse = false;
  if (!Shell.MouseOn) return;
  if (!MouseVectorInstalled()) {
    Mouse.driverLook = MouseDriverLook::Absent;
    return;
  }
  Mouse.MouseRegisters.AX = kFunctionReset;
  Mouse.MouseRegisters.BX = 0;
  Mouse.MouseRegisters.CX = 0;
  Mouse.MouseRegisters.DX = 0;
  MouseDriverCall(Mouse.MouseRegisters);
  if (Mouse.MouseRegisters.AX != 0) {
    Mouse.MouseRegisters.AX = kFunctionReset;
    MouseDriverCall(Mouse.MouseRegisters);
  }
  // An installed driver answers 0FFFFh, an absent one 0.
  Mouse.MouseDriverInUse = (Mouse.MouseRegisters.AX != 0);
  Mouse.driverLook = Mouse.MouseDriverInUse ? MouseDriverLook::Found : MouseDriverLook::Absent;
}

void MouseReset() {
  if (!Mouse.MouseDriverInUse) return;
  Mouse.MouseRegisters.AX = kFunctionReset;  // BX, CX, DX keep what the last call left
  MouseDriverCall(Mouse.MouseRegisters);
  if (Mouse.MouseRegisters.AX == 0) {
    Mouse.MouseDriverInUse = false;
    Mouse.driverLook = MouseDriverLook::Absent;
  }
}

void MouseHideCursor() {
  if (!Mouse.MouseDriverInUse) return;
  Mouse.MouseRegisters.AX = kFunctionHideCursor;
  MouseDriverCall(Mouse.MouseRegisters);
}

void MouseRead(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons) {
  if (Mouse.MouseDriverInUse) {
    Mouse.MouseRegisters.AX = kFunctionRead;
    MouseDriverCall(Mouse.MouseRegisters);
    x = static_cast<std::int16_t>(Mouse.MouseRegisters.CX);
    y = static_cast<std::int16_t>(Mouse.MouseRegisters.DX);
    buttons = Mouse.MouseRegisters.BX;
  } else {
    x = static_cast<std::int16_t>(getx());
    y = static_cast<std::int16_t>(gety());
  }
}

void MouseMoveTo(std::int16_t x, std::int16_t y) {
  if (Mouse.MouseDriverInUse) {
    Mouse.MouseRegisters.AX = kFunctionMoveTo;
    Mouse.MouseRegisters.CX = static_cast<std::uint16_t>(x);
    Mouse.MouseRegisters.DX = static_cast<std::uint16_t>(y);
    MouseDriverCall(Mouse.MouseRegisters);
  } else {
    moveto(x, y);
  }
}

void KeepMouseInField() {
  // The pointer is the paddle's top-left corner; these limits keep the whole
  // 50 x 4 paddle inside the 50 x 50 field with margins.
  const int left = MouseGridX(Word(Game.FieldLeft));
  const int right = MouseGridX(Word(Game.FieldLeft + 50));
  const int top = MouseGridY(Word(Game.FieldTop));
  const int bottom = MouseGridY(Word(Game.FieldTop + 50));
  bool clamped = false;
  if (Mouse.MouseX >= right - 54) {
    Mouse.MouseX = static_cast<std::int16_t>(right - 54);
    clamped = true;
  }
  if (Mouse.MouseY <= top + 18) {
    Mouse.MouseY = static_cast<std::int16_t>(top + 18);
    clamped = true;
  }
  if (Mouse.MouseX <= left + 4) {
    Mouse.MouseX = static_cast<std::int16_t>(left + 4);
    clamped = true;
  }
  if (Mouse.MouseY >= bottom - 22) {
    Mouse.MouseY = static_cast<std::int16_t>(bottom - 22);
    clamped = true;
  }
  if (clamped) MouseMoveTo(Mouse.MouseX, Mouse.MouseY);
}

void MousePoll() {
  Mouse.MouseEvent = false;
  Mouse.MouseKey = 0;
  Mouse.MouseButtons = 0;
  if (!Shell.MouseOn) return;

  MouseRead(Mouse.MouseX, Mouse.MouseY, Mouse.MouseButtons);

  // Movement, in this order; each test sees the reference an earlier one left.
  if (Mouse.MouseLastX + Mouse.MouseStepX < Mouse.MouseX ||
      Mouse.MouseX >= MouseGridX(Word(Game.FieldLeft + 49))) {
    MovementEvent(kScanRight);
  }
  if (Mouse.MouseLastX - Mouse.MouseStepX > Mouse.MouseX || Mouse.MouseX <= MouseGridX(Word(Game.FieldLeft))) {
    MovementEvent(kScanLeft);
  }
  if (Mouse.MouseLastY + Mouse.MouseStepY < Mouse.MouseY || Mouse.MouseY >= MouseGridY(Word(Game.FieldTop + 49))) {
    MovementEvent(kScanDown);
  }
  if (Mouse.MouseLastY - Mouse.MouseStepY > Mouse.MouseY || Mouse.MouseY <= MouseGridY(Word(Game.FieldTop))) {
    MovementEvent(kScanUp);
  }

  // One button alone gives its code; a movement event has cleared the buttons.
  std::uint8_t buttonKey = 0;
  switch (Mouse.MouseButtons) {
    case 1: buttonKey = kLeftButtonKey; break;
    case 2: buttonKey = kRightButtonKey; break;
    case 4: buttonKey = kMiddleButtonKey; break;
    default: break;
  }
  if (buttonKey != 0) {
    Mouse.MouseKey = buttonKey;
    Mouse.MouseEvent = true;
    // Hold here until the button is released or another one is pressed.
    std::uint16_t held = Mouse.MouseButtons;
    while (held == Mouse.MouseButtons) {
      Idle();
      MouseRead(Mouse.MouseX, Mouse.MouseY, held);
    }
    Mouse.MouseLastX = Mouse.MouseX;
    Mouse.MouseLastY = Mouse.MouseY;
  }

  // A waiting keyboard key takes precedence over the mouse.
  if (KeyPressed()) Mouse.MouseEvent = false;
}

void SetMouseDriverInUseFromMouseOn() {
  Mouse.MouseDriverInUse = false;
  if (!Shell.MouseOn) return;
  // Only a run that has never looked for the driver resets it here; otherwise
  // the driver and its pointer are taken as they are.
  if (Mouse.driverLook == MouseDriverLook::NotYet) {
    Mouse.driverLook = MouseDriverLook::Absent;
    if (!MouseVectorInstalled()) return;
    Mouse.MouseRegisters.AX = kFunctionReset;
    MouseDriverCall(Mouse.MouseRegisters);
    if (Mouse.MouseRegisters.AX != 0) Mouse.driverLook = MouseDriverLook::Found;
  }
  Mouse.MouseDriverInUse = (Mouse.driverLook == MouseDriverLook::Found);
}
