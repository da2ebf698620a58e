// SPDX-License-Identifier: GPL-2.0-or-later
// Outside text in messages: control characters and broken UTF-8 escaped, the rest kept.
#include "platform/text/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Printable, EscapesControlsAndBrokenUtf8AndKeepsTheRest) {
  const struct {
    std::string text, printable;
  } cases[] = {
      {"plain \"text\" 1.txt", "plain \"text\" 1.txt"},
      {"M\xC3\xBC\xC3\x9F \xE2\x82\xAC \xE2\x98\xBA \xF0\x9F\x98\x80", "M\xC3\xBC\xC3\x9F \xE2\x82\xAC \xE2\x98\xBA \xF0\x9F\x98\x80"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
      {"c1 \xC2\x9B" "31m \xC2\x85", "c1 \\xC2\\x9B31m \\xC2\\x85"},   // CSI and NEL as UTF-8
      {"\xC2\xA0 \xC2\xA7", "\xC2\xA0 \xC2\xA7"},                     // the first printable ones after C1
      {"lone \x9B \xFF \xC3", "lone \\x9B \\xFF \\xC3"},
      {"overlong \xC0\xAF, surrogate \xED\xA0\x80", "overlong \\xC0\\xAF, surrogate \\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.printable) << c.printable;
}

TEST(Printable, NoByteLeavesAControlCharacterAndEscapingTwiceChangesNothing) {
  for (int a = 0; a < 256; ++a) {
    for (int b : {0x0A, 0x41, 0x85, 0x9B, 0xA0, 0xBF}) {
      const std::string text{static_cast<char>(a), static_cast<char>(b), '!'};
      const std::string once = Printable(text);
      for (std::size_t i = 0; i < once.size(); ++i) {
        const auto byte = static_cast<unsigned char>(once[i]);
        ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << a << " " << b;
        // A C1 control can only come as C2 80..9F; none may be left.
        if (byte == 0xC2 && i + 1 < once.size()) {
          ASSERT_FALSE(static_cast<unsigned char>(once[i + 1]) < 0xA0) << a << " " << b;
        }
      }
      EXPECT_EQ(Printable(once), once);
    }
  }
}

}  // namespace
