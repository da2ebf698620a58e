// SPDX-License-Identifier: GPL-2.0-or-later
#include <string>

#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/sound_log.h"
#include "support/dialog_fixture.h"
#include "support/files.h"

namespace dialogs {
namespace {

// Feeds AskPlayerName with queued keys or a script and checks the name left in Game, the tones and
// the pixels of its window. The sound log is opened after DialogTest has set up and closed before
// it tears down; in between, CountTones reads it. Tests of the name end their keys with Enter or
// Escape so that the call returns, while the pixel tests leave these out and look at the window
// while it is still open.
class NameEntryTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(OpenSoundLog(logPath_));
  }
  void TearDown() override {
    CloseSoundLog();
    DialogTest::TearDown();
  }

  // Counts the speaker lines written since the start ("on 3000" and "off").
  void CountTones(int& on3000, int& off) {
    // The log is closed so that its file can be read, and opened again below so that later tones
    // are still logged.
    CloseSoundLog();
    on3000 = off = 0;
    for (const std::string& line : TextLines(ReadFile(logPath_))) {
      if (line.find(" on 3000") != std::string::npos) ++on3000;
      if (line.find(" off") != std::string::npos) ++off;
    }
    ASSERT_TRUE(OpenSoundLog(logPath_));
  }

  TempFolder folder_;
  const std::string logPath_ = folder_.File("sound.log");
};

struct NameCase {
  const char* name;
  std::vector<int> keys;  // ordinary keys and Extended(scan)
  std::string stored;
  int tones;
};

std::vector<int> Text(std::string_view s) {
  std::vector<int> keys;
  // Without the cast a character such as \x81 would become a negative key code where char is
  // signed.
  for (char c : s) keys.push_back(static_cast<std::uint8_t>(c));
  return keys;
}

TEST_F(NameEntryTest, TypedKeysBecomeANineCharacterName) {
  const NameCase cases[] = {
      {"four letters", Text("Hans\r"), "Hans     ", 0},
      {"empty field", Text("\r"), "         ", 0},
      {"backspace on an empty field", Text("\b\b\r"), "         ", 0},
      {"backspace removes the last character", Text("Ha\bns\r"), "Hns      ", 0},
      {"umlaut dropped, letters close up", Text("M\x81ller\r"), "Mller    ", 0},
      {"other characters dropped", Text("A!-_\t\xE1" "B\r"), "AB       ", 0},
      {"extended keys dropped",
       {'A', Extended(kScanLeft), Extended(kScanF1), Extended(kScanDown), 'B', kKeyEnter},
       "AB       ",
       0},
      {"Q and q are letters here", Text("Qq. 9\r"), "Qq. 9    ", 0},
      {"eighth character fills the field", Text("ABCDEFGH\r"), "ABCDEFGH ", 1},
      {"further characters sound and are dropped", Text("ABCDEFGHIJ\r"), "ABCDEFGH ", 3},
      {"backspace in a full field", Text("ABCDEFGHI\bZ\r"), "ABCDEFGZ ", 3},
  };
  Shell.SoundOn = true;
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Screen();
    int on0 = 0, off0 = 0;
    // Counted before the entry too, so that each case is judged by the difference, its own tones.
    CountTones(on0, off0);
    PushKeys(c.keys);
    // A leftover value, so that the empty PlayerName2 below shows that the entry clears it.
    Game.PlayerName2 = "old";
    AskPlayerName();
    EXPECT_EQ(Game.PlayerName1, c.stored);
    EXPECT_EQ(Game.PlayerName2, "");
    EXPECT_FALSE(Game.NameCancelled);
    EXPECT_TRUE(KeyBufferEmpty());
    EXPECT_TRUE(Screen() == before);
    int on = 0, off = 0;
    CountTones(on, off);
    EXPECT_EQ(on - on0, c.tones);
    EXPECT_EQ(off - off0, c.tones);
  }
}

TEST_F(NameEntryTest, WithoutSoundTheFullFieldStillPausesButMakesNoTone) {
  Shell.SoundOn = false;
  Type("ABCDEFGHI\r");
  const double start = RunMilliseconds();
  AskPlayerName();
  EXPECT_EQ(Game.PlayerName1, "ABCDEFGH ");
  int on = 0, off = 0;
  CountTones(on, off);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(off, 2);
  EXPECT_GE(RunMilliseconds() - start, 40.0);
}

TEST_F(NameEntryTest, EscapeDiscardsTheNameAndTheNextEntryStartsEmpty) {
  Type("Hans\x1b");
  AskPlayerName();
  EXPECT_TRUE(Game.NameCancelled);
  EXPECT_EQ(Game.PlayerName1, "");

  // The loop is entered because Escape left NameCancelled set, and it ends once Enter completes a
  // name. A remainder of "Hans" would show in front of "Otto".
  Type("Otto\r");
  while (Game.NameCancelled) AskPlayerName();
  EXPECT_EQ(Game.PlayerName1, "Otto     ");
}

TEST_F(NameEntryTest, FullFieldShowsExactlyTheEightCharactersOfTheName) {
  // Drawing area of the name window: screen 242,235; column c covers x 8c to 8c + 8, y 23 to 35.
  Type("ABCDEFGHIJ");
  // With no Enter among the keys the entry is still waiting, so its window is there to be
  // measured.
  ASSERT_TRUE(WaitsForInput([] { AskPlayerName(); }));
  auto yellowIn = [](int column) {
    // Rows 258 to 268 stop just above the cursor's row 269, so a cursor in column 10 is not taken
    // for a ninth character.
    return CountColour(242 + 8 * column, 235 + 23, 242 + 8 * column + 7, 235 + 33, 14);
  };
  for (int column = 2; column <= 9; ++column) EXPECT_GT(yellowIn(column), 0) << column;
  EXPECT_EQ(yellowIn(10), 0);
}

TEST_F(NameEntryTest, CursorBlinksOnTheClockWithoutTyping) {
  // The clock starts at hundredths 00: shown from .02, hidden from .25, shown again from .49.
  auto cursorPixels = [] { return CountColour(242 + 16, 235 + 34, 242 + 24, 235 + 34, 14); };
  for (auto [wait, shown] : {std::pair{"wait 300\n", false}, std::pair{"wait 550\n", true}}) {
    SCOPED_TRACE(wait);
    Start(Adapter::EGA);
    // The script ends without a key, so ScriptEnded leaves the entry with the cursor as it stood:
    // at .30 hidden, at .55 shown again.
    EXPECT_THROW(WithScript(wait, [] { AskPlayerName(); }), ScriptEnded);
    EXPECT_EQ(cursorPixels() > 0, shown);
  }
}

}  // namespace
}  // namespace dialogs
