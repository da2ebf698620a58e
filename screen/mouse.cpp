// The mouse interface: driver functions 0 (reset and status), 2 (hide cursor),
// 3 (position and buttons) and 4 (set position), the pointer's clamping to the
// paddle's range and the translation of moves and buttons into key codes.
#include "screen/mouse.h"

#include "records/flags.h"
#include "records/records.h"
#include "platform/services/clock.h"
#include "platform/graphics/graphics.h"
#include "platform/services/key_codes.h"
#include "platform/services/keyboard.h"
#include "screen/geometry.h"

bool MouseDriverInUse = false;
MouseRegistersType MouseRegisters;
std::int16_t MouseX = 0, MouseY = 0;
std::int16_t MouseLastX = 0, MouseLastY = 0;
std::int16_t MouseStepX = 1, MouseStepY = 1;
std::uint16_t MouseButtons = 0;
std::uint8_t MouseKey = 0;
bool MouseEvent = false;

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

// What the last look for the driver (a reset and its status) found. Switching
// the mouse on again goes by it, so the driver is not reset at every M.
enum class DriverLook { NotYet, Found, Absent };
DriverLook LastLook = DriverLook::NotYet;

// What every movement event does once its test holds.
void MovementEvent(std::uint8_t code) {
  KeepMouseInField();
  MouseKey = code;
  MouseLastX = MouseX;
  MouseLastY = MouseY;
  MouseButtons = 0;
  MouseEvent = true;
}

}  // namespace

std::uint16_t MouseGridX(std::uint16_t column) { return MouseGrid(column, ScreenMaxX, 80.0); }

std::uint16_t MouseGridY(std::uint16_t row) { return MouseGrid(row, ScreenMaxY, 60.0); }

void MouseInit() {
  MouseDriverInUse = false;
  if (!MouseOn) return;
  if (!MouseVectorInstalled()) {
    LastLook = DriverLook::Absent;
    return;
  }
  MouseRegisters.AX = kFunctionReset;
  MouseRegisters.BX = 0;
  MouseRegisters.CX = 0;
  MouseRegisters.DX = 0;
  MouseDriverCall(MouseRegisters);
  if (MouseRegisters.AX != 0) {
    MouseRegisters.AX = kFunctionReset;
    MouseDriverCall(MouseRegisters);
  }
  // An installed driver answers 0FFFFh, an absent one 0.
  MouseDriverInUse = (MouseRegisters.AX != 0);
  LastLook = MouseDriverInUse ? DriverLook::Found : DriverLook::Absent;
}

void MouseReset() {
  if (!MouseDriverInUse) return;
  MouseRegisters.AX = kFunctionReset;  // BX, CX, DX keep what the last call left
  MouseDriverCall(MouseRegisters);
  if (MouseRegisters.AX == 0) {
    MouseDriverInUse = false;
    LastLook = DriverLook::Absent;
  }
}

void MouseHideCursor() {
  if (!MouseDriverInUse) return;
  MouseRegisters.AX = kFunctionHideCursor;
  MouseDriverCall(MouseRegisters);
}

void MouseRead(std::int16_t& x, std::int16_t& y, std::uint16_t& buttons) {
  if (MouseDriverInUse) {
    MouseRegisters.AX = kFunctionRead;
    MouseDriverCall(MouseRegisters);
    x = static_cast<std::int16_t>(MouseRegisters.CX);
    y = static_cast<std::int16_t>(MouseRegisters.DX);
    buttons = MouseRegisters.BX;
  } else {
    x = static_cast<std::int16_t>(getx());
    y = static_cast<std::int16_t>(gety());
  }
}

void MouseMoveTo(std::int16_t x, std::int16_t y) {
  if (MouseDriverInUse) {
    MouseRegisters.AX = kFunctionMoveTo;
    MouseRegisters.CX = static_cast<std::uint16_t>(x);
    MouseRegisters.DX = static_cast<std::uint16_t>(y);
    MouseDriverCall(MouseRegisters);
  } else {
    moveto(x, y);
  }
}

void KeepMouseInField() {
  // The pointer is the paddle's top-left corner; these limits keep the whole
  // 50 x 4 paddle inside the 50 x 50 field with margins.
  const int left = MouseGridX(Word(FieldLeft));
  const int right = MouseGridX(Word(FieldLeft + 50));
  const int top = MouseGridY(Word(FieldTop));
  const int bottom = MouseGridY(Word(FieldTop + 50));
  bool clamped = false;
  if (MouseX >= right - 54) {
    MouseX = static_cast<std::int16_t>(right - 54);
    clamped = true;
  }
  if (MouseY <= top + 18) {
    MouseY = static_cast<std::int16_t>(top + 18);
    clamped = true;
  }
  if (MouseX <= left + 4) {
    MouseX = static_cast<std::int16_t>(left + 4);
    clamped = true;
  }
  if (MouseY >= bottom - 22) {
    MouseY = static_cast<std::int16_t>(bottom - 22);
    clamped = true;
  }
  if (clamped) MouseMoveTo(MouseX, MouseY);
}

void MousePoll() {
  MouseEvent = false;
  MouseKey = 0;
  MouseButtons = 0;
  if (!MouseOn) return;

  MouseRead(MouseX, MouseY, MouseButtons);

  // Movement, in this order; each test sees the reference an earlier one left.
  if (MouseLastX + MouseStepX < MouseX || MouseX >= MouseGridX(Word(FieldLeft + 49))) {
    MovementEvent(kScanRight);
  }
  if (MouseLastX - MouseStepX > MouseX || MouseX <= MouseGridX(Word(FieldLeft))) {
    MovementEvent(kScanLeft);
  }
  if (MouseLastY + MouseStepY < MouseY || MouseY >= MouseGridY(Word(FieldTop + 49))) {
    MovementEvent(kScanDown);
  }
  if (MouseLastY - MouseStepY > MouseY || MouseY <= MouseGridY(Word(FieldTop))) {
    MovementEvent(kScanUp);
  }

  // One button alone gives its code; a movement event has cleared the buttons.
  std::uint8_t buttonKey = 0;
  switch (MouseButtons) {
    case 1: buttonKey = kLeftButtonKey; break;
    case 2: buttonKey = kRightButtonKey; break;
    case 4: buttonKey = kMiddleButtonKey; break;
    default: break;
  }
  if (buttonKey != 0) {
    MouseKey = buttonKey;
    MouseEvent = true;
    // Hold here until the button is released or another one is pressed.
    std::uint16_t held = MouseButtons;
    while (held == MouseButtons) {
      Idle();
      MouseRead(MouseX, MouseY, held);
    }
    MouseLastX = MouseX;
    MouseLastY = MouseY;
  }

  // A waiting keyboard key takes precedence over the mouse.
  if (KeyPressed()) MouseEvent = false;
}

void SetMouseDriverInUseFromMouseOn() {
  MouseDriverInUse = false;
  if (!MouseOn) return;
  // Only a run that has never looked for the driver resets it here; otherwise
  // the driver and its pointer are taken as they are.
  if (LastLook == DriverLook::NotYet) {
    LastLook = DriverLook::Absent;
    if (!MouseVectorInstalled()) return;
    MouseRegisters.AX = kFunctionReset;
    MouseDriverCall(MouseRegisters);
    if (MouseRegisters.AX != 0) LastLook = DriverLook::Found;
  }
  MouseDriverInUse = (LastLook == DriverLook::Found);
}

void ResetMouseState() {
  MouseDriverInUse = false;
  LastLook = DriverLook::NotYet;
  MouseRegisters = MouseRegistersType{};
  MouseX = 0;
  MouseY = 0;
  MouseLastX = 0;
  MouseLastY = 0;
  MouseStepX = 1;
  MouseStepY = 1;
  MouseButtons = 0;
  MouseKey = 0;
  MouseEvent = false;
}
