// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/dom_keys.h"

#include "platform/devices/key_codes.h"
#include "platform/text/cp437.h"

namespace {

using Kind = DomKeyAction::Kind;

DomKeyAction Ordinary(std::uint8_t code) { return {Kind::Ordinary, code}; }
DomKeyAction Extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
DomKeyAction Action(Kind kind) { return {kind, 0}; }

// A key of the cursor block (the keypad gives the same key values without NumLock)
// with its scan code alone and with Ctrl (0: the PC gives nothing for that combination).
struct NavKey {
  std::string_view key;
  std::uint8_t plain, ctrl;
};
constexpr NavKey kNavKeys[] = {
    {"ArrowUp", kScanUp, 0},           {"ArrowDown", kScanDown, 0},
    {"ArrowLeft", kScanLeft, kScanCtrlLeft}, {"ArrowRight", kScanRight, kScanCtrlRight},
    {"PageUp", kScanPgUp, kScanCtrlPgUp},    {"PageDown", kScanPgDn, kScanCtrlPgDn},
    {"Home", kScanHome, kScanCtrlHome},      {"End", kScanEnd, kScanCtrlEnd},
    {"Insert", kScanIns, 0},           {"Delete", kScanDel, 0},
};

// "F1" … "F12" as 1 … 12, else 0.
int FunctionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  int n = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

// The key's value as one character, or U+FFFF when it is a named key ("Enter", "Dead").
char32_t SingleCharacter(std::string_view key) {
  const cp437::Utf8Sequence seq = cp437::ReadUtf8(key);
  if (!seq.complete || seq.length != key.size()) return 0xFFFF;
  return seq.cp;
}

}  // namespace

DomKeyAction TranslateDomKey(std::string_view key, DomModifiers mods) {
  if (mods.meta) return {};
  // Chrome reports AltGr on some systems as Ctrl+Alt: that types.
  const bool altGr = mods.ctrl && mods.alt;
  const bool ctrl = mods.ctrl && !altGr;
  const bool alt = mods.alt && !altGr;

  if (key == "F11" || (alt && key == "Enter")) return Action(Kind::ToggleFullscreen);
  if (ctrl && key == "F10") return Action(Kind::ReleaseMouse);
  if (ctrl && (key == "Pause" || key == "Cancel")) return Action(Kind::Break);

  if (key == "Enter") return Ordinary(ctrl ? kKeyCtrlEnter : kKeyEnter);
  if (key == "Escape") return Ordinary(kKeyEscape);
  if (key == "Backspace") return Ordinary(ctrl ? kKeyCtrlBackspace : kKeyBackspace);
  if (key == "Tab") return mods.shift ? Extended(kScanShiftTab) : Ordinary(kKeyTab);

  if (const int f = FunctionKeyNumber(key); f >= 1 && f <= 10) {
    const auto n = static_cast<std::uint8_t>(f - 1);
    if (alt) return Extended(static_cast<std::uint8_t>(kScanAltF1 + n));
    if (ctrl) return Extended(static_cast<std::uint8_t>(kScanCtrlF1 + n));
    if (mods.shift) return Extended(static_cast<std::uint8_t>(kScanShiftF1 + n));
    return Extended(static_cast<std::uint8_t>(kScanF1 + n));
  }

  for (const NavKey& nav : kNavKeys) {
    if (key != nav.key) continue;
    if (ctrl) return nav.ctrl != 0 ? Extended(nav.ctrl) : Action(Kind::Swallowed);
    return Extended(nav.plain);
  }

  const char32_t c = SingleCharacter(key);
  if (c == 0xFFFF) return {};
  const char32_t lower = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
  // Ctrl with a letter: the control characters 1 to 26.
  if (ctrl) {
    if (lower >= U'a' && lower <= U'z') return Ordinary(static_cast<std::uint8_t>(lower - U'a' + 1));
    return {};
  }
  // Alt with a letter or digit: 0 and the key's scan code, as the PC keyboard gives them.
  if (alt) {
    if (lower >= U'a' && lower <= U'z') return Extended(kScanLetter[lower - U'a']);
    if (c >= U'1' && c <= U'9') return Extended(static_cast<std::uint8_t>(kScanAlt1 + (c - U'1')));
    if (c == U'0') return Extended(kScanAlt0);
    return {};
  }
  const int code = cp437::FromUnicode(c);
  if (code > 0 && code < 256) return Ordinary(static_cast<std::uint8_t>(code));
  return {};
}
