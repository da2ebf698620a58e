#include "platform/services/text_output.h"

#include <gtest/gtest.h>

#include <string>

#include "services_fixture.h"

namespace {

// Decodes one UTF-8 sequence starting at s[i]; advances i.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xE0 ? 2 : 1;
  char32_t cp = b & (extra == 2 ? 0x0F : 0x1F);
  while (extra-- > 0) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

TEST(TextOutput, GermanLettersGoBothWays) {
  const std::string cp437 = "Gr\x81\xE1" "e \x84\x94\x81\x8E\x99\x9A";
  const std::string utf8 = "Grüße äöüÄÖÜ";
  EXPECT_EQ(Cp437ToUtf8(cp437), utf8);
  std::string back;
  for (std::size_t i = 0; i < utf8.size();) back += static_cast<char>(UnicodeToCp437(NextCodePoint(utf8, i)));
  EXPECT_EQ(back, cp437);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\n'), '\n');
}

TEST(TextOutput, EveryHighCharacterHasItsOwnCodePointAndComesBack) {
  for (int b = 128; b < 256; ++b) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(b)));
    std::size_t i = 0;
    const char32_t cp = NextCodePoint(utf8, i);
    EXPECT_EQ(i, utf8.size()) << b;
    EXPECT_GE(cp, 0xA0u) << b;
    EXPECT_EQ(UnicodeToCp437(cp), b) << b;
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
  ResetTextOutput();
}

}  // namespace
