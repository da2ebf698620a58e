// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/gamepad.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard_feed.h"

namespace {

// The stick's dead zone and its full push, as parts of the axis's range.
constexpr double kDeadZone = 0.25;
// From this push on the stick gives the fast key; between the dead zone and here, the slow one.
constexpr double kFullPush = 0.85;
// A direction counts on an axis when it is at least this part of the other (tan 22.5 degrees):
// eight sectors of 45 degrees.
constexpr double kSector = 0.414;
// The keyboard's repeat: the first after this delay, then this often.
constexpr double kRepeatDelayMs = 250.0;
constexpr double kRepeatMs = 1000.0 / 30.0;

// The scan code of a direction (-1, 0, 1 on each axis, y down), fast or slow. Up and down have
// no slow step on the PC keyboard: a small push that way gives the fast one.
std::uint8_t DirectionKey(int dx, int dy, bool slow) {
  struct Entry {
    int dx, dy;
    std::uint8_t fast, slow;
  };
  constexpr Entry kKeys[] = {
      {0, -1, kScanUp, kScanUp},         {0, 1, kScanDown, kScanDown},         {-1, 0, kScanLeft, kScanCtrlLeft},
      {1, 0, kScanRight, kScanCtrlRight}, {-1, -1, kScanHome, kScanCtrlHome},  {1, -1, kScanPgUp, kScanCtrlPgUp},
      {-1, 1, kScanEnd, kScanCtrlEnd},    {1, 1, kScanPgDn, kScanCtrlPgDn},
  };
  for (const Entry& e : kKeys)
    if (e.dx == dx && e.dy == dy) return slow ? e.slow : e.fast;
  // Reached with 0, 0: no direction, so no key.
  return 0;
}

}  // namespace

// The push is the larger of the two axes, not the length of the vector. For example x = 16384, y =
// 0 gives a push of about 0.5 and the direction 1, 0; being below kFullPush, that is
// kScanCtrlRight. With both axes at -30000 the push is about 0.92, and the key is kScanHome.
std::uint8_t StickKey(int x, int y) {
  const double fx = x / 32767.0, fy = y / 32767.0;
  const double ax = std::abs(fx), ay = std::abs(fy);
  const double push = ax > ay ? ax : ay;
  if (push < kDeadZone) return 0;
  // Past the dead zone the larger axis passes its own test, so dx and dy are not both 0 and a key
  // is found.
  const int dx = ax >= kSector * ay ? (fx < 0 ? -1 : 1) : 0;
  const int dy = ay >= kSector * ax ? (fy < 0 ? -1 : 1) : 0;
  return DirectionKey(dx, dy, push < kFullPush);
}

// Opposite buttons held together cancel out, and a d-pad direction takes the fast key.
std::uint8_t DpadKey(bool up, bool down, bool left, bool right) {
  const int dx = (right ? 1 : 0) - (left ? 1 : 0);
  const int dy = (down ? 1 : 0) - (up ? 1 : 0);
  return DirectionKey(dx, dy, false);
}

// One code is a plain key; two codes, a 0 and a scan code, are an extended key; an empty list
// means the button types nothing here. HandleEvent tells them apart by the size alone.
std::vector<std::uint8_t> ButtonKey(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return {kKeyEnter};
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: return {kKeyEscape};
    case SDL_CONTROLLER_BUTTON_X: return {kKeySpace};
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_BACK: return {0, kScanF1};
    default: return {};
  }
}

Gamepads::~Gamepads() { Close(); }

void Gamepads::Open() {
  if (open_) return;
  // After a failure open_ stays false, so Close does not quit a subsystem that was not started,
  // and another Open tries again.
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;  // without it, no controllers
}

void Gamepads::Close() {
  // The controllers must be closed while their subsystem is still running.
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

// The pointer goes into pads_, so it holds only until a pad is added or removed.
Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
  for (Pad& pad : pads_)
    if (pad.id == id) return &pad;
  return nullptr;
}

// Reads the controller's present state instead of the event's values, and types a key only when
// the direction has changed. A return to the centre sets held to 0, which ends the repeat.
void Gamepads::Direction(Pad& pad, double nowMs) {
  SDL_GameController* c = pad.controller;
  std::uint8_t key = DpadKey(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0,
                             SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0,
                             SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0,
                             SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0);
  // The stick counts only while the d-pad gives no direction.
  if (key == 0) {
    key = StickKey(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                   SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  }
  // An axis sends many small motions; as long as they give the same key, they neither type it
  // again nor put off its repeat.
  if (key == pad.held) return;
  pad.held = key;
  if (key != 0) {
    PushExtendedKey(key);
    pad.nextRepeat = nowMs + kRepeatDelayMs;
  }
}

// The earliest time at which Repeat has something to type; with no direction held, a time too far
// off to be reached.
double Gamepads::NextRepeatMs() const {
  double next = 1.0e300;
  for (const Pad& pad : pads_) {
    if (pad.held != 0) next = std::min(next, pad.nextRepeat);
  }
  return next;
}

bool Gamepads::HandleEvent(const SDL_Event& event, double nowMs) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event which is a device index, but in the others it is the instance id, so the id
      // to store is asked of the opened controller.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (Find(id) != nullptr) {
        // SDL counts the opens of a controller, so this gives back only the extra one and the
        // stored pad stays usable.
        SDL_GameControllerClose(controller);  // found before: each is opened and named once
        return true;
      }
      const char* name = SDL_GameControllerName(controller);
      std::fprintf(stderr, "prallino: game controller: %s\n", name != nullptr ? name : "(no name)");
      pads_.push_back({controller, id});
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->id == event.cdevice.which) {
          SDL_GameControllerClose(it->controller);
          pads_.erase(it);
          break;
        }
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which);
      if (pad == nullptr) return true;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        const std::vector<std::uint8_t> codes =
            ButtonKey(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        // Buttons type on the press only and, unlike directions, do not repeat.
        if (codes.size() == 1) PushKey(codes[0]);
        if (codes.size() == 2) PushExtendedKey(codes[1]);
      }
      // Needed on releases as well, or a d-pad direction let go would stay held and go on
      // repeating.
      Direction(*pad, nowMs);
      return true;
    }
    default:
      return false;
  }
}

bool Gamepads::Repeat(double nowMs) {
  bool typed = false;
  for (Pad& pad : pads_) {
    if (pad.held == 0 || nowMs < pad.nextRepeat) continue;
    PushExtendedKey(pad.held);
    // Counted from now, not from the time that was due, so a late call types one key and no burst:
    // due at 250 but called at 400, the next comes at about 433.
    pad.nextRepeat = nowMs + kRepeatMs;
    typed = true;
  }
  return typed;
}
