// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_map.h"

#include "platform/devices/key_codes.h"
#include "platform/text/cp437.h"

namespace {

KeyAction Ordinary(std::uint8_t code) { return {KeyAction::Kind::Ordinary, code}; }
KeyAction Extended(std::uint8_t scan) { return {KeyAction::Kind::Extended, scan}; }
KeyAction Action(KeyAction::Kind kind) { return {kind, 0}; }

// A key of the cursor block, its twin on the keypad, and its scan code alone
// and with Ctrl (0: the PC keyboard read gives nothing for that combination).
struct NavKey {
  SDL_Keycode cursor, keypad;
  std::uint8_t plain, ctrl;
};
constexpr NavKey kNavKeys[] = {
    {SDLK_UP, SDLK_KP_8, kScanUp, 0},
    {SDLK_DOWN, SDLK_KP_2, kScanDown, 0},
    {SDLK_LEFT, SDLK_KP_4, kScanLeft, kScanCtrlLeft},
    {SDLK_RIGHT, SDLK_KP_6, kScanRight, kScanCtrlRight},
    {SDLK_PAGEUP, SDLK_KP_9, kScanPgUp, kScanCtrlPgUp},
    {SDLK_PAGEDOWN, SDLK_KP_3, kScanPgDn, kScanCtrlPgDn},
    {SDLK_HOME, SDLK_KP_7, kScanHome, kScanCtrlHome},
    {SDLK_END, SDLK_KP_1, kScanEnd, kScanCtrlEnd},
    {SDLK_INSERT, SDLK_KP_0, kScanIns, 0},
    {SDLK_DELETE, SDLK_KP_PERIOD, kScanDel, 0},
};

// The cursor block, and the keypad when it is not typing digits.
bool NavigationKey(SDL_Keycode sym, NavKey& key, bool& keypad) {
  for (const NavKey& nav : kNavKeys) {
    if (sym == nav.cursor || sym == nav.keypad) {
      key = nav;
      keypad = sym == nav.keypad;
      return true;
    }
  }
  return false;
}

}  // namespace

KeyAction TranslateKeyDown(SDL_Keycode sym, std::uint16_t mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool alt = (mod & (KMOD_ALT | KMOD_MODE)) != 0;
  const bool numLock = (mod & KMOD_NUM) != 0;

  // Keys the window keeps for itself.
  if (sym == SDLK_F11) return Action(KeyAction::Kind::ToggleFullscreen);
  if (sym == SDLK_F12) return Action(KeyAction::Kind::Screenshot);
  if (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) return Action(KeyAction::Kind::ToggleFullscreen);
  if (ctrl && sym == SDLK_F10) return Action(KeyAction::Kind::ReleaseMouse);
  if (ctrl && (sym == SDLK_PAUSE || sym == SDLK_SCROLLLOCK)) return Action(KeyAction::Kind::Break);

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Ordinary(ctrl ? kKeyCtrlEnter : kKeyEnter);
    case SDLK_ESCAPE: return Ordinary(kKeyEscape);
    case SDLK_BACKSPACE: return Ordinary(ctrl ? kKeyCtrlBackspace : kKeyBackspace);
    case SDLK_TAB: return shift ? Extended(kScanShiftTab) : Ordinary(kKeyTab);
    default: break;
  }

  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    const auto n = static_cast<std::uint8_t>(sym - SDLK_F1);
    if (alt) return Extended(static_cast<std::uint8_t>(kScanAltF1 + n));
    if (ctrl) return Extended(static_cast<std::uint8_t>(kScanCtrlF1 + n));
    if (shift) return Extended(static_cast<std::uint8_t>(kScanShiftF1 + n));
    return Extended(static_cast<std::uint8_t>(kScanF1 + n));
  }

  NavKey nav{};
  bool keypad = false;
  if (NavigationKey(sym, nav, keypad)) {
    if (ctrl) return nav.ctrl != 0 ? Extended(nav.ctrl) : KeyAction{};
    // With NumLock (or Shift against it) the keypad types digits; they come as text.
    if (keypad && numLock != shift) return {};
    return Extended(nav.plain);
  }

  // Ctrl with a letter of the layout: the control characters 1 to 26.
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
    return Ordinary(static_cast<std::uint8_t>(sym - SDLK_a + 1));
  }
  // Left Alt with a letter or digit: 0 and the key's scan code, as the PC keyboard gives them.
  if (AltCombination(mod)) {
    if (sym >= SDLK_a && sym <= SDLK_z) return Extended(kScanLetter[sym - SDLK_a]);
    if (sym >= SDLK_1 && sym <= SDLK_9) return Extended(static_cast<std::uint8_t>(kScanAlt1 + (sym - SDLK_1)));
    if (sym == SDLK_0) return Extended(kScanAlt0);
  }
  return {};
}

bool AltCombination(std::uint16_t mod) {
  return (mod & KMOD_LALT) != 0 && (mod & (KMOD_RALT | KMOD_MODE | KMOD_CTRL)) == 0;
}

std::vector<std::uint8_t> TranslateText(std::string_view utf8) {
  std::vector<std::uint8_t> codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const cp437::Utf8Sequence seq = cp437::ReadUtf8(utf8.substr(i));
    if (!seq.complete) {
      ++i;  // a broken sequence loses its first byte; reading goes on at the next
      continue;
    }
    i += seq.length;
    const int code = cp437::FromUnicode(seq.cp);
    if (code > 0 && code < 256) codes.push_back(static_cast<std::uint8_t>(code));
  }
  return codes;
}
