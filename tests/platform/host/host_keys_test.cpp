// SPDX-License-Identifier: GPL-2.0-or-later
// The host keys as the keyboard buffer sees them: the rules both backends share.
#include "platform/host/host_keys.h"

#include <gtest/gtest.h>

#include "platform/devices/key_codes.h"
#include "key_actions.h"

namespace {

using namespace key_actions;

// The three helpers differ in what they fill in: a named key carries 0 as its character, Pad sets
// the keypad flag as well, and Char carries the character under HostKey::Character.
HostKeyPress Key(HostKey key) { return {key, 0, false}; }
HostKeyPress Pad(HostKey key) { return {key, 0, true}; }
HostKeyPress Char(char32_t c) { return {HostKey::Character, c, false}; }

// Builds the modifiers from letters, so "cs" is Ctrl with Shift and "" is none. An unknown letter
// fails the test, but the letters after it are still read.
HostModifiers Mods(const char* held) {
  HostModifiers mods;
  for (const char* c = held; *c != '\0'; ++c) {
    switch (*c) {
      case 'c': mods.ctrl = true; break;
      case 's': mods.shift = true; break;
      case 'a': mods.alt = true; break;
      // AltGr sets alt as well, so the translation has to look at altGr to tell the two apart:
      // with "g" the letter q types, with "a" it gives Ext(16).
      case 'g': mods.alt = mods.altGr = true; break;
      case 'n': mods.numLock = true; break;
      default: ADD_FAILURE() << "no modifier " << *c;
    }
  }
  return mods;
}

struct KeyCase {
  const char* name;
  HostKeyPress press;
  const char* mods;  // c Ctrl, s Shift, a Alt, g AltGr, n NumLock
  KeyAction expected;
};

// Kind and code are checked separately and without stopping, so a failing row does not hide the
// ones after it; the name tells which row it was.
void Check(const KeyCase& c) {
  const KeyAction got = TranslateHostKey(c.press, Mods(c.mods));
  EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.expected.kind)) << c.name;
  EXPECT_EQ(got.code, c.expected.code) << c.name;
}

TEST(HostKeys, TheEditingKeys) {
  // Ctrl has codes of its own for Enter and Backspace but not for Escape, and Shift changes Tab
  // but not Enter. Pause and ScrollLock give nothing here; with Ctrl they are the break, tested
  // with the keys the backend keeps.
  const KeyCase cases[] = {
      {"Enter", Key(HostKey::Enter), "", Ord(kKeyEnter)},
      {"keypad Enter", Pad(HostKey::Enter), "n", Ord(kKeyEnter)},
      {"Ctrl-Enter", Key(HostKey::Enter), "c", Ord(kKeyCtrlEnter)},
      {"Shift-Enter", Key(HostKey::Enter), "s", Ord(kKeyEnter)},
      {"Escape", Key(HostKey::Escape), "", Ord(kKeyEscape)},
      {"Ctrl-Escape", Key(HostKey::Escape), "c", Ord(kKeyEscape)},
      {"Backspace", Key(HostKey::Backspace), "", Ord(kKeyBackspace)},
      {"Ctrl-Backspace", Key(HostKey::Backspace), "c", Ord(kKeyCtrlBackspace)},
      {"Tab", Key(HostKey::Tab), "", Ord(kKeyTab)},
      {"Shift-Tab", Key(HostKey::Tab), "s", Ext(kScanShiftTab)},
      {"a key of no use", Key(HostKey::None), "", kNothing},
      {"Pause alone", Key(HostKey::Pause), "", kNothing},
      {"ScrollLock alone", Key(HostKey::ScrollLock), "s", kNothing},
  };
  for (const KeyCase& c : cases) Check(c);
}

// Alt over Ctrl over Shift: the highest modifier held picks the scan code.
TEST(HostKeys, TheFunctionKeyLadder) {
  // Each modifier has its own run of scan codes, to which the key's place is added: Alt-F10 is
  // kScanAltF1 + 9, and F6 with Ctrl, Shift and Alt is kScanAltF1 + 5. Ctrl-F10 has no row because
  // it releases the mouse.
  const KeyCase cases[] = {
      {"F1", Key(HostKey::F1), "", Ext(kScanF1)},
      {"F10", Key(HostKey::F10), "", Ext(kScanF10)},
      {"Shift-F1", Key(HostKey::F1), "s", Ext(kScanShiftF1)},
      {"Shift-F10", Key(HostKey::F10), "s", Ext(kScanShiftF1 + 9)},
      {"Ctrl-F1", Key(HostKey::F1), "c", Ext(kScanCtrlF1)},
      {"Ctrl-F9", Key(HostKey::F9), "c", Ext(kScanCtrlF1 + 8)},
      {"Alt-F2", Key(HostKey::F2), "a", Ext(kScanAltF1 + 1)},
      {"Alt-F10", Key(HostKey::F10), "a", Ext(kScanAltF1 + 9)},
      {"Ctrl over Shift", Key(HostKey::F3), "cs", Ext(kScanCtrlF1 + 2)},
      {"Alt over Ctrl", Key(HostKey::F4), "ca", Ext(kScanAltF1 + 3)},
      {"Alt over Shift", Key(HostKey::F5), "sa", Ext(kScanAltF1 + 4)},
      {"Alt over both", Key(HostKey::F6), "csa", Ext(kScanAltF1 + 5)},
      {"AltGr counts as Alt", Key(HostKey::F7), "g", Ext(kScanAltF1 + 6)},
      {"NumLock changes nothing", Key(HostKey::F8), "n", Ext(kScanF1 + 7)},
  };
  for (const KeyCase& c : cases) Check(c);
}

TEST(HostKeys, TheKeysTheBackendKeeps) {
  // These have to win over the ordinary codes: Ctrl-F10 would otherwise be the tenth code of the
  // Ctrl run, and Alt-Enter an Enter. An added Shift leaves Ctrl-F10 as it is, and AltGr serves as
  // Alt for Enter. Alt-F10 is not among them and keeps its scan code.
  const KeyCase cases[] = {
      {"F11", Key(HostKey::F11), "", Act(Kind::ToggleFullscreen)},
      {"Ctrl-Shift-F11", Key(HostKey::F11), "cs", Act(Kind::ToggleFullscreen)},
      {"Alt-Enter", Key(HostKey::Enter), "a", Act(Kind::ToggleFullscreen)},
      {"Alt-keypad Enter", Pad(HostKey::Enter), "a", Act(Kind::ToggleFullscreen)},
      {"AltGr-Enter", Key(HostKey::Enter), "g", Act(Kind::ToggleFullscreen)},
      {"F12", Key(HostKey::F12), "", Act(Kind::Screenshot)},
      {"Alt-F12", Key(HostKey::F12), "a", Act(Kind::Screenshot)},
      {"Ctrl-F10", Key(HostKey::F10), "c", Act(Kind::ReleaseMouse)},
      {"Ctrl-Shift-F10", Key(HostKey::F10), "cs", Act(Kind::ReleaseMouse)},
      {"Ctrl-Pause", Key(HostKey::Pause), "c", Act(Kind::Break)},
      {"Ctrl-ScrollLock", Key(HostKey::ScrollLock), "c", Act(Kind::Break)},
  };
  for (const KeyCase& c : cases) Check(c);
}

TEST(HostKeys, TheCursorBlockAndTheKeypad) {
  // On the keypad Ctrl is decided first, so Ctrl-Left with NumLock is still kScanCtrlLeft. Without
  // Ctrl, NumLock and Shift cancel each other: one of them alone selects the digit, for which the
  // key itself gives kNothing, and both together give the cursor code, as neither does. Ctrl with
  // Up, Down, Ins or Del is Swallowed and not kNothing.
  const KeyCase cases[] = {
      {"Up", Key(HostKey::Up), "", Ext(kScanUp)},
      {"Down", Key(HostKey::Down), "", Ext(kScanDown)},
      {"Left", Key(HostKey::Left), "", Ext(kScanLeft)},
      {"Right", Key(HostKey::Right), "", Ext(kScanRight)},
      {"PgUp", Key(HostKey::PageUp), "", Ext(kScanPgUp)},
      {"PgDn", Key(HostKey::PageDown), "", Ext(kScanPgDn)},
      {"Home", Key(HostKey::Home), "", Ext(kScanHome)},
      {"End", Key(HostKey::End), "", Ext(kScanEnd)},
      {"Ins", Key(HostKey::Insert), "", Ext(kScanIns)},
      {"Del", Key(HostKey::Delete), "", Ext(kScanDel)},
      {"Shift-Up", Key(HostKey::Up), "s", Ext(kScanUp)},
      {"Alt-Left", Key(HostKey::Left), "a", Ext(kScanLeft)},
      {"Ctrl-Left", Key(HostKey::Left), "c", Ext(kScanCtrlLeft)},
      {"Ctrl-Right", Key(HostKey::Right), "c", Ext(kScanCtrlRight)},
      {"Ctrl-PgUp", Key(HostKey::PageUp), "c", Ext(kScanCtrlPgUp)},
      {"Ctrl-PgDn", Key(HostKey::PageDown), "c", Ext(kScanCtrlPgDn)},
      {"Ctrl-Home", Key(HostKey::Home), "c", Ext(kScanCtrlHome)},
      {"Ctrl-End", Key(HostKey::End), "c", Ext(kScanCtrlEnd)},
      {"Ctrl-Up gives no code", Key(HostKey::Up), "c", Act(Kind::Swallowed)},
      {"Ctrl-Down gives no code", Key(HostKey::Down), "c", Act(Kind::Swallowed)},
      {"Ctrl-Ins gives no code", Key(HostKey::Insert), "c", Act(Kind::Swallowed)},
      {"Ctrl-Del gives no code", Key(HostKey::Delete), "c", Act(Kind::Swallowed)},
      {"NumLock leaves the cursor block alone", Key(HostKey::Left), "n", Ext(kScanLeft)},
      {"keypad without NumLock", Pad(HostKey::Up), "", Ext(kScanUp)},
      {"keypad with NumLock types a digit", Pad(HostKey::Up), "n", kNothing},
      {"keypad with Shift types a digit", Pad(HostKey::Home), "s", kNothing},
      {"keypad with NumLock and Shift", Pad(HostKey::Up), "ns", Ext(kScanUp)},
      {"keypad Ctrl before NumLock", Pad(HostKey::Left), "cn", Ext(kScanCtrlLeft)},
      {"keypad Ctrl-Up", Pad(HostKey::Up), "cn", Act(Kind::Swallowed)},
      {"keypad Del", Pad(HostKey::Delete), "", Ext(kScanDel)},
  };
  for (const KeyCase& c : cases) Check(c);
}

// Ctrl with a letter is a control character, Alt with a letter or digit 0 and the key's scan
// code; AltGr types; anything else types its character where CP437 has it.
TEST(HostKeys, CharactersWithCtrlAndAlt) {
  // A control character is the letter's place in the alphabet, in either case: a gives 1, Q 17, z
  // 26. Alt goes by the place on the keyboard instead, so Q is 16, A 30, Z 44 and M 50. The Alt
  // digits run on from kScanAlt1, 9 being kScanAlt1 + 8, and 0 has its own constant. Ctrl with a
  // plain Alt gives nothing here, whereas the page's events type, since there the pair stands for
  // AltGr.
  const KeyCase cases[] = {
      {"a", Char(U'a'), "", Typed('a')},
      {"A", Char(U'A'), "s", Typed('A')},
      {"1", Char(U'1'), "", Typed('1')},
      {"space", Char(U' '), "", Typed(' ')},
      {"ä", Char(U'ä'), "", Typed(0x84)},
      {"ß", Char(U'ß'), "", Typed(0xE1)},
      {"the euro sign has no code", Char(U'€'), "", kNothing},
      {"NumLock leaves characters alone", Char(U'x'), "n", Typed('x')},
      {"Ctrl-A", Char(U'a'), "c", Ord(1)},
      {"Ctrl-Z", Char(U'z'), "c", Ord(26)},
      {"Ctrl with a capital", Char(U'Q'), "cs", Ord(17)},
      {"Ctrl-1 gives nothing", Char(U'1'), "c", kNothing},
      {"Ctrl-ä gives nothing", Char(U'ä'), "c", kNothing},
      {"Ctrl-Alt-Q gives nothing", Char(U'q'), "ca", kNothing},
      {"Alt-Q", Char(U'q'), "a", Ext(16)},
      {"Alt-A", Char(U'a'), "a", Ext(30)},
      {"Alt-M", Char(U'm'), "a", Ext(50)},
      {"Alt-Z", Char(U'z'), "a", Ext(44)},
      {"Alt with a capital", Char(U'Z'), "as", Ext(44)},
      {"Alt-1", Char(U'1'), "a", Ext(kScanAlt1)},
      {"Alt-9", Char(U'9'), "a", Ext(kScanAlt1 + 8)},
      {"Alt-0", Char(U'0'), "a", Ext(kScanAlt0)},
      {"Alt-ä gives nothing", Char(U'ä'), "a", kNothing},
      {"Alt-; gives nothing", Char(U';'), "a", kNothing},
      {"AltGr types", Char(U'q'), "g", Typed('q')},
      {"AltGr types a digit", Char(U'2'), "g", Typed('2')},
      {"Ctrl with AltGr types", Char(U'@'), "cg", Typed('@')},
  };
  for (const KeyCase& c : cases) Check(c);
}

TEST(HostKeys, AnAltCombinationIsAltWithoutCtrlOrAltGr) {
  EXPECT_TRUE(AltCombination(Mods("a")));
  // Shift and NumLock do not spoil the combination.
  EXPECT_TRUE(AltCombination(Mods("asn")));
  EXPECT_FALSE(AltCombination(Mods("")));
  // Mods sets alt for g too, so this fails if AltCombination looks at alt alone.
  EXPECT_FALSE(AltCombination(Mods("g")));
  EXPECT_FALSE(AltCombination(Mods("ca")));
  EXPECT_FALSE(AltCombination(Mods("s")));
}

TEST(HostKeys, FunctionKeysByNumber) {
  // The numbers 1 to 12 have a key; their neighbours 0 and 13 give HostKey::None, which
  // TranslateHostKey turns into kNothing. That is also the result the page's table expects for F0
  // and F13.
  EXPECT_EQ(FunctionKey(1), HostKey::F1);
  EXPECT_EQ(FunctionKey(10), HostKey::F10);
  EXPECT_EQ(FunctionKey(12), HostKey::F12);
  EXPECT_EQ(FunctionKey(0), HostKey::None);
  EXPECT_EQ(FunctionKey(13), HostKey::None);
}

}  // namespace
