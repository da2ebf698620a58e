// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437: what the codes show and mean, and reading and writing UTF-8.
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two mappings are held apart here: kGlyphs gives the picture a code shows, ToUnicode the
// character it means in text. They part at codes such as 0x7F, which shows a house but reads as
// the control character 0x7F.
TEST(Cp437, CodesShowTheirPicturesAndMeanAsciiBelow128) {
  EXPECT_EQ(cp437::kGlyphs[0x00], 0x0000);
  EXPECT_EQ(cp437::kGlyphs[0x01], 0x263A);  // smiling face
  EXPECT_EQ(cp437::kGlyphs[0x1F], 0x25BC);  // down-pointing triangle
  EXPECT_EQ(cp437::kGlyphs['A'], U'A');
  EXPECT_EQ(cp437::kGlyphs[0x7F], 0x2302);  // house
  EXPECT_EQ(cp437::kGlyphs[0x81], U'ü');
  EXPECT_EQ(cp437::kGlyphs[0xE1], U'ß');
  EXPECT_EQ(cp437::kGlyphs[0xFF], 0x00A0);  // no-break space
  // In text a control code is itself, and every code comes back from its character.
  EXPECT_EQ(cp437::ToUnicode(0x0D), U'\r');
  EXPECT_EQ(cp437::ToUnicode(0x7F), 0x7Fu);
  // The round trip also proves that no two codes share a character, since FromUnicode could give
  // back only one of them.
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(cp437::FromUnicode(cp437::ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
  // 0x263A is the picture of code 1, yet ToUnicode(1) has to be a different character, so the
  // reverse lookup must not search kGlyphs.
  EXPECT_EQ(cp437::FromUnicode(0x263A), -1) << "a picture is not text";
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
}

// 0x7F, 0x07FF and 0xFFFF are the last code points that fit in one, two and three bytes.
TEST(Cp437, AppendUtf8WritesOneToFourBytes) {
  const struct {
    char32_t cp;
    std::string utf8;
  } cases[] = {
      {U'A', "A"}, {0x7F, "\x7F"}, {U'ü', "\xC3\xBC"}, {0x07FF, "\xDF\xBF"},
      {U'€', "\xE2\x82\xAC"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    // The leading x shows that the bytes are added behind what the string already holds.
    std::string out = "x";
    cp437::AppendUtf8(out, c.cp);
    EXPECT_EQ(out, "x" + c.utf8) << static_cast<unsigned>(c.cp);
  }
}

// A sequence is complete once its lead byte has all its continuation bytes, even if the value is
// forbidden: C1 81 decodes to 1 * 64 + 1 = 0x41, complete but overlong. When broken, the length
// stops before the byte that does not fit, so E2 82 z gives 2; only empty text gives 0.
TEST(Cp437, ReadUtf8TellsHowFarASequenceGoesAndWhetherItIsValid) {
  const struct {
    const char* name;
    std::string text;
    std::size_t length;
    bool complete, valid;
    char32_t cp;  // when complete
  } cases[] = {
      {"ASCII", "ab", 1, true, true, U'a'},
      {"two bytes", "\xC3\xBCx", 2, true, true, U'ü'},
      {"three bytes", "\xE2\x82\xAC", 3, true, true, U'€'},
      {"four bytes", "\xF0\x9F\x98\x80", 4, true, true, 0x1F600},
      {"overlong form", "\xC1\x81", 2, true, false, U'A'},
      {"surrogate", "\xED\xA0\x80", 3, true, false, 0xD800},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4, true, false, 0x110000},
      {"continuation byte first", "\x80z", 1, false, false, 0},
      {"no lead byte", "\xF8\x80", 1, false, false, 0},
      {"broken after the lead", "\xC3z", 1, false, false, 0},
      {"broken after one continuation", "\xE2\x82z", 2, false, false, 0},
      {"cut short", "\xF0\x9F\x98", 3, false, false, 0},
      {"empty", "", 0, false, false, 0},
  };
  for (const auto& c : cases) {
    const cp437::Utf8Sequence seq = cp437::ReadUtf8(c.text);
    EXPECT_EQ(seq.length, c.length) << c.name;
    EXPECT_EQ(seq.complete, c.complete) << c.name;
    EXPECT_EQ(seq.Valid(), c.valid) << c.name;
    // The zeros in the incomplete rows are fillers, so cp is left unchecked there.
    if (c.complete) {
      EXPECT_EQ(seq.cp, c.cp) << c.name;
    }
  }
}

}  // namespace
