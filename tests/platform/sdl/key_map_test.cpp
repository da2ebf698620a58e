// Host key events as the keyboard buffer sees them.
#include <gtest/gtest.h>

#include "platform/sdl/key_map.h"

namespace {

using Kind = KeyAction::Kind;

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  std::uint16_t mod;
  KeyAction expected;
};

KeyAction Ord(std::uint8_t code) { return {Kind::Ordinary, code}; }
KeyAction Ext(std::uint8_t scan) { return {Kind::Extended, scan}; }
KeyAction Act(Kind kind) { return {kind, 0}; }
const KeyAction kNothing{};

TEST(KeyMap, KeyDownTable) {
  const KeyCase cases[] = {
      {"RET", SDLK_RETURN, KMOD_NONE, Ord(13)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Ord(13)},
      {"ESC", SDLK_ESCAPE, KMOD_NONE, Ord(27)},
      {"BS", SDLK_BACKSPACE, KMOD_NONE, Ord(8)},
      {"TAB", SDLK_TAB, KMOD_NONE, Ord(9)},
      {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, Ext(15)},
      {"F1", SDLK_F1, KMOD_NONE, Ext(59)},
      {"F10", SDLK_F10, KMOD_NONE, Ext(68)},
      {"Shift-F1", SDLK_F1, KMOD_RSHIFT, Ext(84)},
      {"Ctrl-F1", SDLK_F1, KMOD_LCTRL, Ext(94)},
      {"Alt-F2", SDLK_F2, KMOD_LALT, Ext(105)},
      {"Alt-Q", SDLK_q, KMOD_LALT, Ext(16)},
      {"Alt-A", SDLK_a, KMOD_LALT, Ext(30)},
      {"Alt-M", SDLK_m, KMOD_LALT, Ext(50)},
      {"Alt-Z", SDLK_z, KMOD_LALT, Ext(44)},
      {"Alt-1", SDLK_1, KMOD_LALT, Ext(120)},
      {"Alt-0", SDLK_0, KMOD_LALT, Ext(129)},
      {"AltGr-Q types through text input", SDLK_q, KMOD_RALT, kNothing},
      {"Up", SDLK_UP, KMOD_NONE, Ext(72)},
      {"Down", SDLK_DOWN, KMOD_NONE, Ext(80)},
      {"Left", SDLK_LEFT, KMOD_NONE, Ext(75)},
      {"Right", SDLK_RIGHT, KMOD_NONE, Ext(77)},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, Ext(73)},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Ext(81)},
      {"Home", SDLK_HOME, KMOD_NONE, Ext(71)},
      {"End", SDLK_END, KMOD_NONE, Ext(79)},
      {"Ins", SDLK_INSERT, KMOD_NONE, Ext(82)},
      {"Del", SDLK_DELETE, KMOD_NONE, Ext(83)},
      {"NumLock does not change the cursor block", SDLK_LEFT, KMOD_NUM, Ext(75)},
      {"Ctrl-Left", SDLK_LEFT, KMOD_LCTRL, Ext(115)},
      {"Ctrl-Right", SDLK_RIGHT, KMOD_RCTRL, Ext(116)},
      {"Ctrl-Home", SDLK_HOME, KMOD_LCTRL, Ext(119)},
      {"Ctrl-End", SDLK_END, KMOD_LCTRL, Ext(117)},
      {"Ctrl-PgUp", SDLK_PAGEUP, KMOD_LCTRL, Ext(132)},
      {"Ctrl-PgDn", SDLK_PAGEDOWN, KMOD_LCTRL, Ext(118)},
      {"Ctrl-Up is not a key of the PC keyboard read", SDLK_UP, KMOD_LCTRL, kNothing},
      {"keypad 8 without NumLock", SDLK_KP_8, KMOD_NONE, Ext(72)},
      {"keypad 3 without NumLock", SDLK_KP_3, KMOD_NONE, Ext(81)},
      {"keypad 0 without NumLock", SDLK_KP_0, KMOD_NONE, Ext(82)},
      {"keypad . without NumLock", SDLK_KP_PERIOD, KMOD_NONE, Ext(83)},
      {"keypad 4 with Ctrl", SDLK_KP_4, KMOD_LCTRL | KMOD_NUM, Ext(115)},
      {"keypad 7 with Ctrl", SDLK_KP_7, KMOD_LCTRL, Ext(119)},
      {"keypad 8 with NumLock types a digit", SDLK_KP_8, KMOD_NUM, kNothing},
      {"keypad 8 with NumLock and Shift", SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, Ext(72)},
      {"keypad 5 without NumLock", SDLK_KP_5, KMOD_NONE, kNothing},
      {"Ctrl-A", SDLK_a, KMOD_LCTRL, Ord(1)},
      {"Ctrl-Z", SDLK_z, KMOD_RCTRL, Ord(26)},
      {"Ctrl-Shift-C", SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, Ord(3)},
      {"Ctrl with AltGr types, it is not a control key", SDLK_q, KMOD_LCTRL | KMOD_RALT, kNothing},
      {"a letter types", SDLK_q, KMOD_NONE, kNothing},
      {"a shifted letter types", SDLK_q, KMOD_LSHIFT, kNothing},
      {"a digit types", SDLK_1, KMOD_NONE, kNothing},
      {"space types", SDLK_SPACE, KMOD_NONE, kNothing},
      {"Ctrl-Break", SDLK_PAUSE, KMOD_LCTRL, Act(Kind::Break)},
      {"Ctrl-ScrollLock", SDLK_SCROLLLOCK, KMOD_RCTRL, Act(Kind::Break)},
      {"Pause alone", SDLK_PAUSE, KMOD_NONE, kNothing},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, Act(Kind::ToggleFullscreen)},
      {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, Act(Kind::ToggleFullscreen)},
      {"F11", SDLK_F11, KMOD_NONE, Act(Kind::ToggleFullscreen)},
      {"F12", SDLK_F12, KMOD_NONE, Act(Kind::Screenshot)},
      {"Shift-F12", SDLK_F12, KMOD_LSHIFT, Act(Kind::Screenshot)},
      {"Ctrl+F10", SDLK_F10, KMOD_LCTRL, Act(Kind::ReleaseMouse)},
  };
  for (const KeyCase& c : cases) {
    const KeyAction got = TranslateKeyDown(c.sym, c.mod);
    EXPECT_EQ(got.kind, c.expected.kind) << c.name;
    EXPECT_EQ(got.code, c.expected.code) << c.name;
  }
}

TEST(KeyMap, LeftAltAloneMakesNoCharacterAltGrStillTypes) {
  EXPECT_TRUE(AltCombination(KMOD_LALT));
  EXPECT_TRUE(AltCombination(KMOD_LALT | KMOD_LSHIFT | KMOD_NUM));
  EXPECT_FALSE(AltCombination(KMOD_NONE));
  EXPECT_FALSE(AltCombination(KMOD_RALT)) << "AltGr";
  EXPECT_FALSE(AltCombination(KMOD_MODE)) << "AltGr as mode switch";
  EXPECT_FALSE(AltCombination(KMOD_LCTRL | KMOD_LALT)) << "Ctrl+Alt stands for AltGr on some systems";
}

TEST(KeyMap, TextBecomesCp437) {
  struct TextCase {
    const char* name;
    const char* utf8;
    std::vector<std::uint8_t> expected;
  };
  const TextCase cases[] = {
      {"letters", "qQ", {'q', 'Q'}},
      {"punctuation and space", "; ", {';', ' '}},
      {"umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C", {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A}},
      {"sharp s", "\xC3\x9F", {0xE1}},
      {"euro sign has no CP437 code", "a\xE2\x82\xAC" "b", {'a', 'b'}},
      {"emoji outside the BMP is dropped", "\xF0\x9F\x98\x80x", {'x'}},
      {"broken sequences are skipped", "\xC3z\x80y", {'z', 'y'}},
      {"empty", "", {}},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TranslateText(c.utf8), c.expected) << c.name;
}

}  // namespace
