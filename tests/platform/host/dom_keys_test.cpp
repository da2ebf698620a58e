// SPDX-License-Identifier: GPL-2.0-or-later
// The page's key events (KeyboardEvent.key and modifiers) as the keyboard buffer sees them.
#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include "platform/devices/key_codes.h"
#include "key_actions.h"

namespace {

using namespace key_actions;

// The flags are given by position, Ctrl, Shift, Alt, Meta, and all are bool: reordering the fields
// of DomModifiers would still compile and quietly change what each constant means.
constexpr DomModifiers kNone{};
constexpr DomModifiers kCtrl{true, false, false, false};
constexpr DomModifiers kShift{false, true, false, false};
constexpr DomModifiers kAlt{false, false, true, false};
constexpr DomModifiers kCtrlAlt{true, false, true, false};
constexpr DomModifiers kCtrlShift{true, true, false, false};
constexpr DomModifiers kShiftAlt{false, true, true, false};
constexpr DomModifiers kMeta{false, false, false, true};

// One row of the table: name labels a failure, and key is the event's string, either a key name
// such as "Enter" or the typed character itself in UTF-8.
struct DomCase {
  const char* name;
  const char* key;
  DomModifiers mods;
  KeyAction expected;
};

// The rows pin down which rule wins. Meta gives kNothing, even with F11. Ctrl with Alt counts as
// no modifier, so F7 gives its plain scan code and q types. Keys with an action of their own come
// before the codes: Ctrl-F10 releases the mouse and does not give kScanCtrlF1 + 9.
TEST(DomKeys, KeyDownTable) {
  // kNothing and Swallowed both leave the buffer without a code but are different results:
  // Ctrl-ArrowUp still belongs to the game, a Meta key to the browser. A longer key string that is
  // no known name, such as ab or F1x, gives kNothing, as does a UTF-8 sequence cut short.
  const DomCase cases[] = {
      {"Enter", "Enter", kNone, Ord(kKeyEnter)},
      {"Ctrl-Enter", "Enter", kCtrl, Ord(kKeyCtrlEnter)},
      {"Escape", "Escape", kNone, Ord(kKeyEscape)},
      {"Backspace", "Backspace", kNone, Ord(kKeyBackspace)},
      {"Ctrl-Backspace", "Backspace", kCtrl, Ord(kKeyCtrlBackspace)},
      {"Tab", "Tab", kNone, Ord(kKeyTab)},
      {"Shift-Tab", "Tab", kShift, Ext(kScanShiftTab)},
      {"F1", "F1", kNone, Ext(kScanF1)},
      {"F10", "F10", kNone, Ext(kScanF10)},
      {"Shift-F2", "F2", kShift, Ext(kScanShiftF1 + 1)},
      {"Ctrl-F3", "F3", kCtrl, Ext(kScanCtrlF1 + 2)},
      {"Alt-F4", "F4", kAlt, Ext(kScanAltF1 + 3)},
      {"the ladder: Ctrl over Shift", "F5", kCtrlShift, Ext(kScanCtrlF1 + 4)},
      {"the ladder: Alt over Shift", "F6", kShiftAlt, Ext(kScanAltF1 + 5)},
      {"Ctrl+Alt is AltGr: a plain F-key", "F7", kCtrlAlt, Ext(kScanF1 + 6)},
      {"F13 is not a PC key", "F13", kNone, kNothing},
      {"F0 neither", "F0", kNone, kNothing},
      {"F1x is no function key", "F1x", kNone, kNothing},
      {"ArrowUp", "ArrowUp", kNone, Ext(kScanUp)},
      {"ArrowDown", "ArrowDown", kNone, Ext(kScanDown)},
      {"ArrowLeft", "ArrowLeft", kNone, Ext(kScanLeft)},
      {"ArrowRight", "ArrowRight", kNone, Ext(kScanRight)},
      {"PageUp", "PageUp", kNone, Ext(kScanPgUp)},
      {"PageDown", "PageDown", kNone, Ext(kScanPgDn)},
      {"Home", "Home", kNone, Ext(kScanHome)},
      {"End", "End", kNone, Ext(kScanEnd)},
      {"Insert", "Insert", kNone, Ext(kScanIns)},
      {"Delete", "Delete", kNone, Ext(kScanDel)},
      {"Ctrl-ArrowLeft", "ArrowLeft", kCtrl, Ext(kScanCtrlLeft)},
      {"Ctrl-Home", "Home", kCtrl, Ext(kScanCtrlHome)},
      {"Ctrl-PageDown", "PageDown", kCtrl, Ext(kScanCtrlPgDn)},
      {"Ctrl-ArrowUp is the game's but gives no code", "ArrowUp", kCtrl, Act(Kind::Swallowed)},
      // The keypad gives the cursor block's names without NumLock and its digits with it.
      {"keypad 8 with NumLock", "8", kNone, Typed('8')},
      {"a letter", "a", kNone, Typed('a')},
      {"a capital", "A", kShift, Typed('A')},
      {"space", " ", kNone, Typed(' ')},
      {"an umlaut", "\xC3\xA4", kNone, Typed(0x84)},
      {"a capital umlaut", "\xC3\x84", kShift, Typed(0x8E)},
      {"sharp s", "\xC3\x9F", kNone, Typed(0xE1)},
      {"the euro sign has no code", "\xE2\x82\xAC", kNone, kNothing},
      {"Ctrl-A", "a", kCtrl, Ord(1)},
      {"Ctrl-Shift-C", "C", kCtrlShift, Ord(3)},
      {"Ctrl-1 gives nothing", "1", kCtrl, kNothing},
      {"Alt-Q", "q", kAlt, Ext(16)},
      {"Alt-Shift-Z", "Z", kShiftAlt, Ext(44)},
      {"Alt-1", "1", kAlt, Ext(kScanAlt1)},
      {"Alt-0", "0", kAlt, Ext(kScanAlt0)},
      {"Alt-umlaut gives nothing", "\xC3\xA4", kAlt, kNothing},
      {"AltGr reported as Ctrl+Alt types", "@", kCtrlAlt, Typed('@')},
      {"AltGr-Q types, it is no control key", "q", kCtrlAlt, Typed('q')},
      {"Ctrl+Alt+Enter is Enter", "Enter", kCtrlAlt, Ord(kKeyEnter)},
      {"F11", "F11", kNone, Act(Kind::ToggleFullscreen)},
      {"Alt-Enter", "Enter", kAlt, Act(Kind::ToggleFullscreen)},
      {"F12 is the screenshot key (the page leaves it to the browser)", "F12", kNone, Act(Kind::Screenshot)},
      {"Ctrl-F10", "F10", kCtrl, Act(Kind::ReleaseMouse)},
      {"Ctrl-Pause", "Pause", kCtrl, Act(Kind::Break)},
      {"Ctrl-Pause as browsers name it", "Cancel", kCtrl, Act(Kind::Break)},
      {"Pause alone", "Pause", kNone, kNothing},
      {"Cancel alone", "Cancel", kNone, kNothing},
      {"Meta keeps every key for the browser", "a", kMeta, kNothing},
      {"Meta-F11", "F11", kMeta, kNothing},
      {"a modifier alone", "Shift", kShift, kNothing},
      {"a dead key", "Dead", kNone, kNothing},
      {"an unknown key", "Unidentified", kNone, kNothing},
      {"no key value", "", kNone, kNothing},
      {"two characters", "ab", kNone, kNothing},
      {"a broken sequence", "\xC3", kNone, kNothing},
  };
  // The EXPECT checks let the loop run on, so one pass shows every failing row.
  for (const DomCase& c : cases) {
    const KeyAction got = TranslateDomKey(c.key, c.mods);
    // The cast lets a failure print the kind as a plain number.
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.expected.kind)) << c.name;
    // The code is compared for every kind, so a result that types nothing must carry the expected
    // code as well.
    EXPECT_EQ(got.code, c.expected.code) << c.name;
  }
}

// A press with both held must type, as q with kCtrlAlt does in the table, so the conversion to
// HostModifiers drops both flags. With only one of them cleared, q would turn into a control
// character or an Alt code.
TEST(DomKeys, CtrlAndAltTogetherCountAsNeither) {
  const HostModifiers both = DomHostModifiers(kCtrlAlt);
  EXPECT_FALSE(both.ctrl);
  EXPECT_FALSE(both.alt);
  EXPECT_FALSE(AltCombination(both));
  EXPECT_TRUE(AltCombination(DomHostModifiers(kAlt)));
  // Only the pair of Ctrl and Alt cancels out; Ctrl with Shift keeps both flags.
  EXPECT_TRUE(DomHostModifiers(kCtrlShift).ctrl);
  EXPECT_TRUE(DomHostModifiers(kCtrlShift).shift);
}

}  // namespace
