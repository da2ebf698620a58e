// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/dom_keys.h"

#include "platform/text/cp437.h"

namespace {

// The named keys of the cursor block and the editing keys (the keypad gives the same
// names without NumLock, and its digits with it).
struct NamedKey {
  std::string_view name;
  HostKey key;
};
constexpr NamedKey kNamedKeys[] = {
    {"Enter", HostKey::Enter},        {"Escape", HostKey::Escape},     {"Backspace", HostKey::Backspace},
    {"Tab", HostKey::Tab},            {"ArrowUp", HostKey::Up},        {"ArrowDown", HostKey::Down},
    {"ArrowLeft", HostKey::Left},     {"ArrowRight", HostKey::Right},  {"PageUp", HostKey::PageUp},
    {"PageDown", HostKey::PageDown},  {"Home", HostKey::Home},         {"End", HostKey::End},
    {"Insert", HostKey::Insert},      {"Delete", HostKey::Delete},     {"Pause", HostKey::Pause},
    {"Cancel", HostKey::Pause},  // Ctrl+Pause, as browsers name it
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

}  // namespace

HostKeyPress DomHostKey(std::string_view key) {
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.name) return {named.key, 0, false};
  }
  if (const int f = FunctionKeyNumber(key); f != 0) return {FunctionKey(f), 0, false};
  // A key value of one character is what the key types; any other is a named key of no use here.
  const cp437::Utf8Sequence seq = cp437::ReadUtf8(key);
  if (!seq.complete || seq.length != key.size()) return {};
  return {HostKey::Character, seq.cp, false};
}

HostModifiers DomHostModifiers(DomModifiers mods) {
  const bool altGr = mods.ctrl && mods.alt;
  HostModifiers host;
  host.ctrl = mods.ctrl && !altGr;
  host.shift = mods.shift;
  host.alt = mods.alt && !altGr;
  return host;
}

KeyAction TranslateDomKey(std::string_view key, DomModifiers mods) {
  if (mods.meta) return {};
  return TranslateHostKey(DomHostKey(key), DomHostModifiers(mods));
}
