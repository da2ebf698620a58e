// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver: a pointer in screen pixels, the physical buttons, and the
// scripted clicks, each pressed until the poll after the one that saw it down.
#include "platform/devices/mouse_driver.h"

#include <algorithm>
#include <deque>

#include "platform/devices/mouse_driver_feed.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/seam/backend.h"
#include "platform/world/answers.h"
#include "platform/world/input_feed.h"

namespace {

constexpr std::uint16_t kInstalledStatus = 0xFFFF;
constexpr std::uint16_t kButtonCount = 2;

struct Click {
  int bit;
  bool reported;  // a poll has seen it down; the next poll sees it up
};

struct MouseDriverState {
  bool installed = true;
  int x = 320, y = 240;
  std::uint16_t buttons = 0;   // held down by the host mouse or a script
  std::deque<Click> clicks;    // the front one is pressed; the others wait their turn, one poll apart
  long calls = 0;
};

MouseDriverState Driver;

int Width() { return GraphicsOpen() ? ScreenWidth() : 640; }
int Height() { return GraphicsOpen() ? ScreenHeight() : 480; }

// Wide enough for a position plus any motion, so that no move can overflow.
void PlacePointer(long long x, long long y) {
  Driver.x = static_cast<int>(std::clamp<long long>(x, 0, Width() - 1));
  Driver.y = static_cast<int>(std::clamp<long long>(y, 0, Height() - 1));
}

// The button state one poll of the buttons reports, moving the clicks on.
std::uint16_t PollButtons() {
  bool released = false;
  if (!Driver.clicks.empty() && Driver.clicks.front().reported) {
    Driver.clicks.pop_front();
    released = true;
  }
  std::uint16_t state = Driver.buttons;
  if (!released && !Driver.clicks.empty()) {
    Click& click = Driver.clicks.front();
    state = static_cast<std::uint16_t>(state | (1u << click.bit));
    click.reported = true;
  }
  return state;
}

}  // namespace

bool MouseVectorInstalled() { return Driver.installed; }

void MouseDriverCall(MouseRegistersType& regs) {
  ++Driver.calls;
  if (!Driver.installed) {
    // Nothing answers an empty vector: the registers stay as they were, so a
    // reset (AX 0) finds no driver.
    return;
  }
  switch (regs.AX) {
    case 0:
      regs.AX = kInstalledStatus;
      regs.BX = kButtonCount;
      PlacePointer(Width() / 2, Height() / 2);
      break;
    case 2:
      break;  // the driver's cursor is never shown
    case 3: {
      const Answer read = Answered(Question::MouseRead, [] {
        LookAtInput();
        const std::uint16_t buttons = PollButtons();
        return Answer{{buttons, Driver.x, Driver.y}};
      });
      regs.BX = static_cast<std::uint16_t>(read.n[0]);
      regs.CX = static_cast<std::uint16_t>(read.n[1]);
      regs.DX = static_cast<std::uint16_t>(read.n[2]);
      break;
    }
    case 4:
      PlacePointer(static_cast<std::int16_t>(regs.CX), static_cast<std::int16_t>(regs.DX));
      break;
    default:
      break;
  }
}

long MouseDriverCallCount() { return Driver.calls; }

void SetMouseDriverInstalled(bool installed) { Driver.installed = installed; }

void MouseDriverMove(int dx, int dy) {
  PlacePointer(static_cast<long long>(Driver.x) + dx, static_cast<long long>(Driver.y) + dy);
}

void MouseDriverButton(int bit, bool down) {
  if (bit < 0 || bit > 2) return;
  auto mask = static_cast<std::uint16_t>(1u << bit);
  Driver.buttons = static_cast<std::uint16_t>(down ? (Driver.buttons | mask) : (Driver.buttons & ~mask));
}

void MouseDriverClick(int bit) {
  if (bit < 0 || bit > 2) return;
  Driver.clicks.push_back({bit, false});
}

bool MouseDriverClicksPending() { return !Driver.clicks.empty(); }

bool MouseDriverButtonsHeld() { return Driver.buttons != 0; }

void ResetMouseDriver(bool installed) {
  Driver = MouseDriverState{};
  Driver.installed = installed;
  PlacePointer(Width() / 2, Height() / 2);
}
