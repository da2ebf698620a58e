// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "support/dialog_fixture.h"

namespace dialogs {
namespace {

using HelpTest = DialogTest;

// Entries 1 to 4 are the page titles, followed by 13 lines for each page: page 4 runs from 4 + 13
// * 3 + 1 = 44 to 56.
TEST(HelpTextTable, FitsTheWindowAndEveryPageHasTheSameTitle) {
  for (int i = 1; i <= 56; ++i) EXPECT_LE(HelpText[i].size(), 58u) << i;
  for (int p = 2; p <= 4; ++p) EXPECT_EQ(HelpText[p], HelpText[1]);
  EXPECT_EQ(HelpText[1], "Spielgedanke, Tastaturbelegung, Punktewertung:");
  // Special letters are single bytes here, not UTF-8 pairs, so the size check above counts them as
  // one character each.
  EXPECT_EQ(HelpText[4 + 13 * 3 + 1], "Viel Spa\xE1 w\x81nschen:");  // first line of page 4
  EXPECT_EQ(HelpText[56], "");
}

struct PageCase {
  const char* name;
  std::vector<int> keys;  // ordinary keys and Extended(scan)
  std::int16_t page;
};

// The second case ends on page 2, yet PgUp in the third leads to page 4, so each opening must
// begin at page 1 again.
TEST_F(HelpTest, PagingWrapsBothWaysAndTheFirstEscapeEndsIt) {
  const PageCase cases[] = {
      {"escape at once stays on page 1", {kKeyEscape}, 1},
      {"pgdn", {Extended(kScanPgDn), kKeyEscape}, 2},
      {"pgup on page 1 shows page 4", {Extended(kScanPgUp), kKeyEscape}, 4},
      {"pgdn on page 4 shows page 1",
       {Extended(kScanPgDn), Extended(kScanPgDn), Extended(kScanPgDn), Extended(kScanPgDn), kKeyEscape},
       1},
      {"Q pages like PgDn", {'Q', 'Q', kKeyEscape}, 3},
      {"I pages like PgUp", {'I', kKeyEscape}, 4},
      {"other keys leave the page", {Extended(kScanPgDn), 'x', 'q', Extended(kScanDown), kKeyEnter, kKeyEscape}, 2},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    PushKeys(c.keys);
    PushKey('x');  // must stay for whoever reads after the paging
    HelpWindow(true);
    ShowHelp();
    EXPECT_EQ(Help.ShownPage, c.page);
    EXPECT_EQ(Help.HelpPage, c.page);
    EXPECT_EQ(Help.HelpKey, 0);
    // The cases share one fixture run, so the extra key is read and the window closed before the
    // next case.
    EXPECT_EQ(ReadKey(), 'x');
    HelpWindow(false);
  }
}

TEST_F(HelpTest, PageChangeRedrawsTheBody) {
  // Drawing area of the help window: screen 82,60. Page lines start at x 16, y 58.
  auto whiteInFirstLines = [] {
    std::vector<std::uint8_t> area;
    // Covers 25 rows from 6 pixels above the first line's y, and 58 characters of 8 pixels, the
    // longest line the table test allows.
    for (int y = 60 + 52; y <= 60 + 76; ++y)
      for (int x = 82 + 16; x < 82 + 16 + 8 * 58; ++x) area.push_back(static_cast<std::uint8_t>(Pixel(x, y)));
    return area;
  };
  // No Escape is fed, so ShowHelp is still waiting for a key and the page is on the screen when
  // the pixels are read.
  ASSERT_TRUE(WaitsForInput([] {
    HelpWindow(true);
    ShowHelp();
  }));
  const auto page1 = whiteInFirstLines();
  Start(Adapter::EGA);
  Ext(kScanPgDn);
  ASSERT_TRUE(WaitsForInput([] {
    HelpWindow(true);
    ShowHelp();
  }));
  const auto page2 = whiteInFirstLines();
  EXPECT_NE(page1, page2);
  Start(Adapter::EGA);
  // Five times PgDn shows pages 2, 3, 4, 1 and 2.
  PushKeys({Extended(kScanPgDn), Extended(kScanPgDn), Extended(kScanPgDn), Extended(kScanPgDn), Extended(kScanPgDn)});
  ASSERT_TRUE(WaitsForInput([] {
    HelpWindow(true);
    ShowHelp();
  }));
  EXPECT_EQ(whiteInFirstLines(), page2);  // page 2 again after a full round, the old text cleared
}

// After the Escape that ends the paging, the last of the waiting keys decides. In the third case
// 'x' follows 'Q', so the help closes normally; 'Q' as the last key would halt the program.
TEST_F(HelpTest, SecondKeyClosesTheHelpAndRestoresTheScreen) {
  const PageCase cases[] = {
      {"two escapes", {kKeyEscape, kKeyEscape}, 1},
      {"any key closes after the first escape", {Extended(kScanPgDn), kKeyEscape, 'x'}, 2},
      {"the last waiting key counts", {kKeyEscape, 'Q', 'x'}, 1},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Adapter::EGA);
    const auto before = Screen();
    // A colour set beforehand shows that HelpScreen puts the caller's drawing colour back.
    setcolor(4);
    PushKeys(c.keys);
    HelpScreen();
    EXPECT_EQ(Help.ShownPage, c.page);
    EXPECT_TRUE(KeyBufferEmpty());
    EXPECT_EQ(Choice.LastKey, 0);
    EXPECT_EQ(Mouse.MouseKey, 0);
    EXPECT_EQ(getcolor(), 4);
    EXPECT_TRUE(Screen() == before);
  }
}

// Lower-case 'q' counts here, although it leaves the page alone during paging. The list with 'x'
// before 'Q' halts because 'Q' comes last.
TEST_F(HelpTest, QOrPgDnAfterTheFirstEscapeIsTheEmergencyStop) {
  for (const std::vector<int>& keys :
       {std::vector<int>{kKeyEscape, 'Q'}, std::vector<int>{kKeyEscape, 'q'},
        std::vector<int>{kKeyEscape, Extended(kScanPgDn)}, std::vector<int>{kKeyEscape, 'x', 'Q'}}) {
    // The run before was halted inside the help, so each list needs a fresh start.
    Start(Adapter::EGA);
    PushKeys(keys);
    EXPECT_EQ(HaltCode([] { HelpScreen(); }), 2);
  }
}

TEST_F(HelpTest, LeftClickClosesTheHelpAfterTheFirstEscape) {
  Shell.MouseOn = true;
  const auto before = Screen();
  PushKey(kKeyEscape);
  WithScript("wait 20\nmouse click left\nwait 5\n", [] { HelpScreen(); });
  EXPECT_EQ(Mouse.MouseKey, 0);
  // The copy of the background must be gone from its slot once the screen is restored.
  EXPECT_EQ(SavedImage[0].block, nullptr);
  EXPECT_TRUE(Screen() == before);
}

}  // namespace
}  // namespace dialogs
