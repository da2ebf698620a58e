// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/runtime/text_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/runtime/text_output_feed.h"
#include "platform/text/cp437.h"
#include "support/services_fixture.h"

namespace {

// Decodes one UTF-8 sequence starting at s[i]; advances i.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  // The sequence is read from a view cut at i, so seq.length is the step to the next one.
  // EXPECT_TRUE does not leave the function: after a bad sequence i still advances and seq.cp is
  // still returned.
  const cp437::Utf8Sequence seq = cp437::ReadUtf8(std::string_view(s).substr(i));
  EXPECT_TRUE(seq.Valid()) << "at byte " << i;
  i += seq.length;
  return seq.cp;
}

TEST(TextOutput, GermanLettersGoBothWays) {
  // The literal is split before "e" because a hex escape takes every hex digit that follows it,
  // and e is one.
  const std::string text = "Gr\x81\xE1" "e \x84\x94\x81\x8E\x99\x9A";
  const std::string utf8 = "Grüße äöüÄÖÜ";
  EXPECT_EQ(Cp437ToUtf8(text), utf8);
  std::string back;
  // The loop header has no step of its own, since NextCodePoint moves i: the ü at byte 2 takes two
  // bytes and leaves i at 4.
  for (std::size_t i = 0; i < utf8.size();) back += static_cast<char>(cp437::FromUnicode(NextCodePoint(utf8, i)));
  EXPECT_EQ(back, text);
  EXPECT_EQ(cp437::FromUnicode(U'€'), -1);
  EXPECT_EQ(cp437::FromUnicode(U'\n'), '\n');
}

TEST(TextOutput, EveryHighCharacterHasItsOwnCodePointAndComesBack) {
  // The counter is an int because an 8-bit one could never reach 256 and end the loop.
  for (int b = 128; b < 256; ++b) {
    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(b)));
    std::size_t i = 0;
    const char32_t cp = NextCodePoint(utf8, i);
    // One byte must give exactly one code point, with nothing left over.
    EXPECT_EQ(i, utf8.size()) << b;
    // This bound keeps out ASCII and the control range 0x80 to 0x9F.
    EXPECT_GE(cp, 0xA0u) << b;
    // Coming back to b also proves that no two bytes share a code point.
    EXPECT_EQ(cp437::FromUnicode(cp), b) << b;
  }
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate what getenv returned.
    // An unset variable leaves old_ empty, which the destructor tells apart from a variable set to
    // "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// What the exit texts send: a cleared screen, two coloured lines.
std::string ExitText(bool terminal) {
  std::string out;
  // The sink appends to the local string by reference, so it must not be called once this function
  // has returned.
  SetTextSink([&](std::string_view s) { out += s; }, terminal);
  TextColor(14);
  TextBackground(0);
  ClrScr();
  Write("Fehler ");
  // Split for the same reason as above: f is a hex digit too.
  Write("beim \x99" "ffnen");
  WriteLn();
  TextColor(4);
  TextBackground(1);
  WriteLn("x");
  ResetTextOutput();
  return out;
}

TEST(TextOutput, ColoursOnlyOnATerminalThatWantsThemAndTheTerminalIsNeverCleared) {
  StartServices();
  // Colours 14 on 0 come out as 93;40 and 4 on 1 as 31;44. Two writes in one colour share one
  // escape, and the reset stands before each line end.
  const std::string coloured = "\n\x1b[93;40mFehler beim Öffnen\x1b[0m\n\x1b[31;44mx\x1b[0m\n";
  const std::string plain = "\nFehler beim Öffnen\nx\n";
  const struct {
    bool terminal;
    const char* noColor;
    const char* term;
    std::string out;
  } cases[] = {
      {false, nullptr, "xterm", "Fehler beim Öffnen\nx\n"},  // a file or pipe gets the text alone
      {true, nullptr, "xterm", coloured},
      {true, nullptr, nullptr, coloured},
      {true, "", "xterm", coloured},  // set but empty counts as unset
      {true, "1", "xterm", plain},
      {true, nullptr, "dumb", plain},
  };
  for (const auto& c : cases) {
    // Both guards last for one round, so each case starts from the real environment again.
    const ScopedEnv noColor("NO_COLOR", c.noColor);
    const ScopedEnv term("TERM", c.term);
    EXPECT_EQ(ExitText(c.terminal), c.out) << c.terminal << " " << (c.noColor ? c.noColor : "-") << " "
                                           << (c.term ? c.term : "-");
  }
}

TEST(TextOutput, AScreenThatStartsWithAnEmptyLineNeedsNoFreshLineBeforeIt) {
  StartServices();
  std::string out;
  const ScopedEnv noColor("NO_COLOR", "1");
  SetTextSink([&](std::string_view s) { out += s; }, true);
  // ClrScr followed by text gives a line end in the test above; here the empty line supplies it,
  // and only one may appear.
  ClrScr();
  WriteLn();
  WriteLn("Programm abgebrochen ....");
  ResetTextOutput();
  EXPECT_EQ(out, "\nProgramm abgebrochen ....\n");
}

}  // namespace
