// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/text_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/cp437.h"
#include "services_fixture.h"

namespace {

// Decodes one UTF-8 sequence starting at s[i]; advances i.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  const cp437::Utf8Sequence seq = cp437::ReadUtf8(std::string_view(s).substr(i));
  EXPECT_TRUE(seq.Valid()) << "at byte " << i;
  i += seq.length;
  return seq.cp;
}

TEST(TextOutput, GermanLettersGoBothWays) {
  // The literal is split before the e because a hex escape takes in every hex digit that follows
  // it.
  const std::string text = "Gr\x81\xE1" "e \x84\x94\x81\x8E\x99\x9A";
  const std::string utf8 = "Grüße äöüÄÖÜ";
  EXPECT_EQ(Cp437ToUtf8(text), utf8);
  std::string back;
  // The loop head has no step: NextCodePoint moves i on by the length of the sequence.
  for (std::size_t i = 0; i < utf8.size();) back += static_cast<char>(cp437::FromUnicode(NextCodePoint(utf8, i)));
  EXPECT_EQ(back, text);
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
  EXPECT_EQ(cp437::FromUnicode(U'\n'), '\n');
}

TEST(TextOutput, EveryHighCharacterHasItsOwnCodePointAndComesBack) {
  for (int b = 128; b < 256; ++b) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(b)));
    std::size_t i = 0;
    const char32_t cp = NextCodePoint(utf8, i);
    EXPECT_EQ(i, utf8.size()) << b;
    EXPECT_GE(cp, 0xA0u) << b;
    // Coming back to b for every byte also proves that no two bytes share a code point.
    EXPECT_EQ(cp437::FromUnicode(cp), b) << b;
  }
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

TEST(TextOutput, ColoursAreAnsiCodesOnlyOnATerminal) {
  StartServices();
  std::string out;
  SetTextSink([&](std::string_view s) { out += s; });
  TextColor(14);
  TextBackground(0);
  ClrScr();
  WriteLn("User NOT-AUS");
  WriteLn();
  EXPECT_EQ(out, "User NOT-AUS\n\n");

  out.clear();
  // With true the sink counts as a terminal. Colours 14 on 0 still hold from above, and the two
  // writes of one line share one colour code, closed before the line end.
  SetTextSink([&](std::string_view s) { out += s; }, true);
  ClrScr();
  Write("Fehler ");
  Write("beim \x99" "ffnen");
  WriteLn();
  TextColor(4);
  TextBackground(1);
  WriteLn("x");
  EXPECT_EQ(out,
            "\x1b[2J\x1b[H"
            "\x1b[93;40mFehler beim Öffnen\x1b[0m\n"
            "\x1b[31;44mx\x1b[0m\n");
  // The sink refers to the local out, so it must not stay set after this test.
  ResetTextOutput();
}

}  // namespace
