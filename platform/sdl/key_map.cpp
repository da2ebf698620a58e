// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/key_map.h"

#include "platform/text/cp437.h"

namespace {

struct SdlKey {
  SDL_Keycode sym;
  HostKey key;
  bool keypad;
};
constexpr SdlKey kKeys[] = {
    {SDLK_RETURN, HostKey::Enter, false},     {SDLK_KP_ENTER, HostKey::Enter, true},
    {SDLK_ESCAPE, HostKey::Escape, false},    {SDLK_BACKSPACE, HostKey::Backspace, false},
    {SDLK_TAB, HostKey::Tab, false},          {SDLK_PAUSE, HostKey::Pause, false},
    {SDLK_SCROLLLOCK, HostKey::ScrollLock, false},
    {SDLK_UP, HostKey::Up, false},            {SDLK_KP_8, HostKey::Up, true},
    {SDLK_DOWN, HostKey::Down, false},        {SDLK_KP_2, HostKey::Down, true},
    {SDLK_LEFT, HostKey::Left, false},        {SDLK_KP_4, HostKey::Left, true},
    {SDLK_RIGHT, HostKey::Right, false},      {SDLK_KP_6, HostKey::Right, true},
    {SDLK_PAGEUP, HostKey::PageUp, false},    {SDLK_KP_9, HostKey::PageUp, true},
    {SDLK_PAGEDOWN, HostKey::PageDown, false}, {SDLK_KP_3, HostKey::PageDown, true},
    {SDLK_HOME, HostKey::Home, false},        {SDLK_KP_7, HostKey::Home, true},
    {SDLK_END, HostKey::End, false},          {SDLK_KP_1, HostKey::End, true},
    {SDLK_INSERT, HostKey::Insert, false},    {SDLK_KP_0, HostKey::Insert, true},
    {SDLK_DELETE, HostKey::Delete, false},    {SDLK_KP_PERIOD, HostKey::Delete, true},
};

}  // namespace

HostKeyPress SdlHostKey(SDL_Keycode sym) {
  if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) {
    return {HostKey::Character, static_cast<char32_t>(sym), false};
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return {FunctionKey(sym - SDLK_F1 + 1), 0, false};
  for (const SdlKey& k : kKeys) {
    if (k.sym == sym) return {k.key, 0, k.keypad};
  }
  return {};
}

HostModifiers SdlHostModifiers(std::uint16_t mod) {
  HostModifiers mods;
  mods.ctrl = (mod & KMOD_CTRL) != 0;
  mods.shift = (mod & KMOD_SHIFT) != 0;
  mods.alt = (mod & (KMOD_ALT | KMOD_MODE)) != 0;
  mods.altGr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
  mods.numLock = (mod & KMOD_NUM) != 0;
  return mods;
}

KeyAction TranslateKeyDown(SDL_Keycode sym, std::uint16_t mod) {
  return TranslateHostKey(SdlHostKey(sym), SdlHostModifiers(mod));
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
