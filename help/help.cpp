// SPDX-License-Identifier: GPL-2.0-or-later
#include "help/help.h"

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/stop.h"
#include "screen/choice.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "screen/settings.h"
#include "screen/text.h"
#include "screen/windows.h"

HelpState Help;

namespace {

constexpr int kPages = 4;
constexpr int kLinesPerPage = 13;

void SeparatorLine(std::uint16_t row) { line(FixedGridX(0), FixedGridY(row), FixedGridX(62), FixedGridY(row)); }

// Clears the title strip and the body and draws page p.
void DrawPage(int p) {
  setfillstyle(SolidFill, Green);
  bar(FixedGridX(1), FixedGridY(5), FixedGridX(61), FixedGridY(7));
  bar(FixedGridX(1), FixedGridY(9), FixedGridX(61), FixedGridY(35));
  outtextxy(FixedGridX(2), FixedGridY(6), HelpText[p]);
  for (int l = 1; l <= kLinesPerPage; ++l) {
    outtextxy(FixedGridX(2), FixedGridY(static_cast<std::uint16_t>(2 * l + 8)),
              HelpText[kPages + kLinesPerPage * (p - 1) + l]);
  }
}

}  // namespace

void HelpScreen() {
  // The settings kept for the way back; the window with its first page.
  SaveGraphSettings();
  HelpWindow(true);
  ShowHelp();

  // Fresh mouse reference.
  MouseInit();
  MouseRead(Mouse.MouseLastX, Mouse.MouseLastY, Mouse.MouseButtons);
  Mouse.MouseKey = 0;

  // Wait for a key or a click.
  for (;;) {
    MousePoll();
    Idle();
    if (KeyPressed() || Mouse.MouseKey == kKeyEnter || Mouse.MouseKey == kKeyEscape) break;
  }

  // The last waiting key counts; Q (or PgDn) now stops the program.
  Choice.LastKey = 0;
  while (KeyPressed()) Choice.LastKey = ReadKey();
  if (UpCase(Choice.LastKey) == 'Q') EmergencyStop();

  // No key and no mouse key left over; the window closed and the settings back.
  Choice.LastKey = 0;
  Mouse.MouseKey = 0;
  HelpWindow(false);
  RestoreGraphSettings();
}

void ShowHelp() {
  // Page 1 to come, none shown yet; the frame texts in the left-aligned default font.
  Help.ShownPage = 0;
  Help.HelpPage = 1;
  settextjustify(LeftText, CenterText);
  settextstyle(DefaultFont, HorizDir, 1);
  SeparatorLine(4);
  SeparatorLine(8);
  SeparatorLine(36);
  outtextxy(FixedGridX(25), FixedGridY(2), "H I L F E");
  outtextxy(FixedGridX(2), FixedGridY(38),
            "2*ESC = zur\x81" "ck zum Spiel               PgDn/PgUp = bl\x84ttern");

  // Page until ESC; Q and I share the codes of PgDn and PgUp.
  Help.HelpKey = 0;
  do {
    if (Help.HelpKey == kScanPgDn) ++Help.HelpPage;
    if (Help.HelpKey == kScanPgUp) --Help.HelpPage;
    if (Help.HelpPage < 1) Help.HelpPage = kPages;
    if (Help.HelpPage > kPages) Help.HelpPage = 1;
    if (Help.HelpPage != Help.ShownPage) {
      Help.ShownPage = Help.HelpPage;
      DrawPage(Help.ShownPage);
    }
    Help.HelpKey = ReadKey();
    if (Help.HelpKey == 0) Help.HelpKey = ReadKey();
  } while (Help.HelpKey != kKeyEscape);

  // No key left over for the caller.
  Help.HelpKey = 0;
}
