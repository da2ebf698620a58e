// SPDX-License-Identifier: GPL-2.0-or-later
// Host key events as the keyboard buffer sees them.
#include <gtest/gtest.h>

#include "platform/sdl/key_map.h"

#include "platform/devices/key_codes.h"

namespace {

using Kind = KeyAction::Kind;

// One row of the table: a key with its modifiers and the action it must give. The name is only
// printed when the row fails.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  // A mask of SDL KMOD bits, so one row can hold several modifiers, such as Ctrl with NumLock.
  std::uint16_t mod;
  KeyAction expected;
};

// An ordinary key is a single code in the keyboard buffer.
KeyAction Ord(std::uint8_t code) { return {Kind::Ordinary, code}; }
// An extended key carries a scan code, which a program reads as 0 followed by that code: Left is
// read as 0, 75.
KeyAction Ext(std::uint8_t scan) { return {Kind::Extended, scan}; }
// Window actions and the break have no key code. The table test compares the code as well, so it
// must stay 0 for them.
KeyAction Act(Kind kind) { return {kind, 0}; }
// The default action is the expected answer both for keys whose character arrives as text input
// and for keys that give nothing at all, such as Pause alone.
const KeyAction kNothing{};

// Modifiers decide between rows with the same key. Enter is a key code alone but toggles full
// screen with either Alt, and q gives a scan code with left Alt but nothing with AltGr, even when
// Ctrl is held too.
TEST(KeyMap, KeyDownTable) {
  // Ctrl with a letter gives its place in the alphabet, so A is 1, C is 3 and Z is 26. Alt with a
  // letter follows the keyboard rows instead: Q is 16, A is 30 and Z is 44. A keypad key is a
  // cursor key without NumLock, and also with it while Shift or Ctrl is held; otherwise its digit
  // is left to text input.
  const KeyCase cases[] = {
      {"RET", SDLK_RETURN, KMOD_NONE, Ord(kKeyEnter)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Ord(kKeyEnter)},
      {"ESC", SDLK_ESCAPE, KMOD_NONE, Ord(kKeyEscape)},
      {"BS", SDLK_BACKSPACE, KMOD_NONE, Ord(kKeyBackspace)},
      {"TAB", SDLK_TAB, KMOD_NONE, Ord(kKeyTab)},
      {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, Ext(kScanShiftTab)},
      {"F1", SDLK_F1, KMOD_NONE, Ext(kScanF1)},
      {"F10", SDLK_F10, KMOD_NONE, Ext(kScanF10)},
      {"Shift-F1", SDLK_F1, KMOD_RSHIFT, Ext(kScanShiftF1)},
      {"Ctrl-F1", SDLK_F1, KMOD_LCTRL, Ext(kScanCtrlF1)},
      {"Alt-F2", SDLK_F2, KMOD_LALT, Ext(kScanAltF1 + 1)},
      {"Alt-Q", SDLK_q, KMOD_LALT, Ext(16)},  // the letter keys by their PC scan codes
      {"Alt-A", SDLK_a, KMOD_LALT, Ext(30)},
      {"Alt-M", SDLK_m, KMOD_LALT, Ext(50)},
      {"Alt-Z", SDLK_z, KMOD_LALT, Ext(44)},
      {"Alt-1", SDLK_1, KMOD_LALT, Ext(kScanAlt1)},
      {"Alt-0", SDLK_0, KMOD_LALT, Ext(kScanAlt0)},
      {"AltGr-Q types through text input", SDLK_q, KMOD_RALT, kNothing},
      {"Up", SDLK_UP, KMOD_NONE, Ext(kScanUp)},
      {"Down", SDLK_DOWN, KMOD_NONE, Ext(kScanDown)},
      {"Left", SDLK_LEFT, KMOD_NONE, Ext(kScanLeft)},
      {"Right", SDLK_RIGHT, KMOD_NONE, Ext(kScanRight)},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, Ext(kScanPgUp)},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, Ext(kScanPgDn)},
      {"Home", SDLK_HOME, KMOD_NONE, Ext(kScanHome)},
      {"End", SDLK_END, KMOD_NONE, Ext(kScanEnd)},
      {"Ins", SDLK_INSERT, KMOD_NONE, Ext(kScanIns)},
      {"Del", SDLK_DELETE, KMOD_NONE, Ext(kScanDel)},
      {"NumLock does not change the cursor block", SDLK_LEFT, KMOD_NUM, Ext(kScanLeft)},
      {"Ctrl-Left", SDLK_LEFT, KMOD_LCTRL, Ext(kScanCtrlLeft)},
      {"Ctrl-Right", SDLK_RIGHT, KMOD_RCTRL, Ext(kScanCtrlRight)},
      {"Ctrl-Home", SDLK_HOME, KMOD_LCTRL, Ext(kScanCtrlHome)},
      {"Ctrl-End", SDLK_END, KMOD_LCTRL, Ext(kScanCtrlEnd)},
      {"Ctrl-PgUp", SDLK_PAGEUP, KMOD_LCTRL, Ext(kScanCtrlPgUp)},
      {"Ctrl-PgDn", SDLK_PAGEDOWN, KMOD_LCTRL, Ext(kScanCtrlPgDn)},
      {"Ctrl-Up is not a key of the PC keyboard read", SDLK_UP, KMOD_LCTRL, kNothing},
      {"keypad 8 without NumLock", SDLK_KP_8, KMOD_NONE, Ext(kScanUp)},
      {"keypad 3 without NumLock", SDLK_KP_3, KMOD_NONE, Ext(kScanPgDn)},
      {"keypad 0 without NumLock", SDLK_KP_0, KMOD_NONE, Ext(kScanIns)},
      {"keypad . without NumLock", SDLK_KP_PERIOD, KMOD_NONE, Ext(kScanDel)},
      {"keypad 4 with Ctrl", SDLK_KP_4, KMOD_LCTRL | KMOD_NUM, Ext(kScanCtrlLeft)},
      {"keypad 7 with Ctrl", SDLK_KP_7, KMOD_LCTRL, Ext(kScanCtrlHome)},
      {"keypad 8 with NumLock types a digit", SDLK_KP_8, KMOD_NUM, kNothing},
      {"keypad 8 with NumLock and Shift", SDLK_KP_8, KMOD_NUM | KMOD_LSHIFT, Ext(kScanUp)},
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
    // The translation needs just the key and the mask, so this test starts neither SDL nor a
    // window.
    const KeyAction got = TranslateKeyDown(c.sym, c.mod);
    // Kind and code are checked apart, and a failed row does not stop the loop, so one run shows
    // all the wrong rows.
    EXPECT_EQ(got.kind, c.expected.kind) << c.name;
    EXPECT_EQ(got.code, c.expected.code) << c.name;
  }
}

// Alt+Q already gives scan code 16 in the table above, so a q from text input would count as a
// second key. AltGr must not be caught by this, because it is needed to type characters on many
// layouts.
TEST(KeyMap, LeftAltAloneMakesNoCharacterAltGrStillTypes) {
  EXPECT_TRUE(AltCombination(KMOD_LALT));
  // Shift and NumLock held along with left Alt change nothing.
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
    // The CP437 bytes in input order; a dropped character leaves no placeholder behind.
    std::vector<std::uint8_t> expected;
  };
  // Each two-byte umlaut shrinks to one byte, C3 A4 to 84. In the broken row the lead byte C3 has
  // no continuation byte after it, so it alone is skipped and z survives; the stray 80 goes the
  // same way and y is kept.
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
  // Whole vectors are compared, so a surplus byte fails just as a missing one does.
  for (const TextCase& c : cases) EXPECT_EQ(TranslateText(c.utf8), c.expected) << c.name;
}

}  // namespace
