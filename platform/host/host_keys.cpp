// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/host_keys.h"

#include "platform/devices/key_codes.h"
#include "platform/text/cp437.h"

namespace {

using Kind = KeyAction::Kind;

KeyAction Ordinary(std::uint8_t code) { return {Kind::Ordinary, code}; }
KeyAction Extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
KeyAction Action(Kind kind) { return {kind, 0}; }

// A key of the cursor block (or its twin on the keypad) with its scan code alone and
// with Ctrl (0: the PC keyboard read gives nothing for that combination).
struct NavKey {
  HostKey key;
  std::uint8_t plain, ctrl;
};
constexpr NavKey kNavKeys[] = {
    {HostKey::Up, kScanUp, 0},
    {HostKey::Down, kScanDown, 0},
    {HostKey::Left, kScanLeft, kScanCtrlLeft},
    {HostKey::Right, kScanRight, kScanCtrlRight},
    {HostKey::PageUp, kScanPgUp, kScanCtrlPgUp},
    {HostKey::PageDown, kScanPgDn, kScanCtrlPgDn},
    {HostKey::Home, kScanHome, kScanCtrlHome},
    {HostKey::End, kScanEnd, kScanCtrlEnd},
    {HostKey::Insert, kScanIns, 0},
    {HostKey::Delete, kScanDel, 0},
};

// F1 … F12 as 1 … 12, else 0.
int FunctionNumber(HostKey key) {
  const int n = static_cast<int>(key) - static_cast<int>(HostKey::F1) + 1;
  return n >= 1 && n <= 12 ? n : 0;
}

// A typing key: with Ctrl a letter is a control character, with Alt a letter or digit is
// 0 and the key's scan code, as the PC keyboard gives them; otherwise it types.
KeyAction CharacterKey(char32_t c, HostModifiers mods) {
  const char32_t lower = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
  const bool letter = lower >= U'a' && lower <= U'z';
  if (!mods.altGr && mods.ctrl) {
    // Ctrl with a letter: the control characters 1 to 26.
    if (!mods.alt && letter) return Ordinary(static_cast<std::uint8_t>(lower - U'a' + 1));
    return {};
  }
  if (AltCombination(mods)) {
    if (letter) return Extended(kScanLetter[lower - U'a']);
    if (c >= U'1' && c <= U'9') return Extended(static_cast<std::uint8_t>(kScanAlt1 + (c - U'1')));
    if (c == U'0') return Extended(kScanAlt0);
    return {};
  }
  const int code = cp437::FromUnicode(c);
  if (code > 0 && code < 256) return {Kind::Typed, static_cast<std::uint8_t>(code)};
  return {};
}

}  // namespace

KeyAction TranslateHostKey(HostKeyPress press, HostModifiers mods) {
  const HostKey key = press.key;
  const bool ctrl = mods.ctrl;
  const bool alt = mods.alt;

  // Keys the backend keeps for itself.
  if (key == HostKey::F11) return Action(Kind::ToggleFullscreen);
  if (key == HostKey::F12) return Action(Kind::Screenshot);
  if (alt && key == HostKey::Enter) return Action(Kind::ToggleFullscreen);
  if (ctrl && key == HostKey::F10) return Action(Kind::ReleaseMouse);
  if (ctrl && (key == HostKey::Pause || key == HostKey::ScrollLock)) return Action(Kind::Break);

  switch (key) {
    case HostKey::Enter: return Ordinary(ctrl ? kKeyCtrlEnter : kKeyEnter);
    case HostKey::Escape: return Ordinary(kKeyEscape);
    case HostKey::Backspace: return Ordinary(ctrl ? kKeyCtrlBackspace : kKeyBackspace);
    case HostKey::Tab: return mods.shift ? Extended(kScanShiftTab) : Ordinary(kKeyTab);
    case HostKey::Character: return CharacterKey(press.character, mods);
    default: break;
  }

  // F1 to F10, and with Shift, Ctrl or Alt (the highest of them counts).
  if (const int f = FunctionNumber(key); f >= 1 && f <= 10) {
    const auto n = static_cast<std::uint8_t>(f - 1);
    if (alt) return Extended(static_cast<std::uint8_t>(kScanAltF1 + n));
    if (ctrl) return Extended(static_cast<std::uint8_t>(kScanCtrlF1 + n));
    if (mods.shift) return Extended(static_cast<std::uint8_t>(kScanShiftF1 + n));
    return Extended(static_cast<std::uint8_t>(kScanF1 + n));
  }

  for (const NavKey& nav : kNavKeys) {
    if (key != nav.key) continue;
    if (ctrl) return nav.ctrl != 0 ? Extended(nav.ctrl) : Action(Kind::Swallowed);
    // With NumLock (or Shift against it) the keypad types digits; they come as the host's text.
    if (press.keypad && mods.numLock != mods.shift) return {};
    return Extended(nav.plain);
  }
  return {};
}

bool AltCombination(HostModifiers mods) { return mods.alt && !mods.altGr && !mods.ctrl; }

HostKey FunctionKey(int n) {
  if (n < 1 || n > 12) return HostKey::None;
  return static_cast<HostKey>(static_cast<int>(HostKey::F1) + n - 1);
}
