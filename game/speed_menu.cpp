// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/speed_menu.h"

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "records/records.h"
#include "records/stop.h"
#include "screen/choice.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "screen/question.h"
#include "screen/text.h"
#include "screen/windows.h"

namespace {

CheckedArray<SpeedChoice, 1, 8> MakeSpeedChoices() {
  CheckedArray<SpeedChoice, 1, 8> lines;
  lines[1] = {"100 %", 0, 10};
  lines[2] = {" 60 %", 1, 10};
  lines[3] = {" 30 %", 2, 10};
  lines[4] = {" 16 %", 4, 8};
  lines[5] = {"  8 %", 8, 6};
  lines[6] = {"  4 %", 15, 4};
  lines[7] = {"  2 %", 30, 2};
  lines[8] = {"  1 %", 50, 0};
  return lines;
}
}  // namespace

const CheckedArray<SpeedChoice, 1, 8> SpeedChoices = MakeSpeedChoices();

void ChooseBallSpeed() {
  // No extra ticks between ball steps until a line is chosen; then the window.
  Game.BallDelay = 0;
  SpeedWindow(true);

  // Coarse mouse steps while the menu is open; the ball-speed list from its first line.
  Mouse.MouseStepX = 50;
  Mouse.MouseStepY = 50;
  Shell.AskAgain = false;
  Choice.ChoiceSet = 2;
  Choice.SpeedItem = 1;

  // Frame texts in the window's yellow.
  line(FixedGridX(0), FixedGridY(5), FixedGridX(11), FixedGridY(5));
  outtextxy(FixedGridX(1), FixedGridY(3), "Ballspeed");
  for (int i = 1; i <= 8; ++i) {
    outtextxy(FixedGridX(3), FixedGridY(static_cast<std::uint16_t>(6 + 2 * i)), SpeedChoices[i].text);
  }

  // The first line highlighted.
  HighlightSpeedItem();

  // The current mouse position is the reference for later moves.
  MouseReset();
  MouseInit();
  MouseRead(Mouse.MouseLastX, Mouse.MouseLastY, Mouse.MouseButtons);

  // One key at a time; an extended key arrives as 0, then its scan code
  // (P and H share the codes of Down and Up).
  for (;;) {
    MousePoll();
    if (KeyPressed() || Mouse.MouseEvent) {
      Game.SpeedMenuKey = Mouse.MouseEvent ? Mouse.MouseKey : ReadKey();

      if (UpCase(Game.SpeedMenuKey) == 'Q') EmergencyStop();
      if (Game.SpeedMenuKey == kScanDown) {
        PlainSpeedItem();
        ++Choice.SpeedItem;
        if (Choice.SpeedItem == 9) Choice.SpeedItem = 1;
        HighlightSpeedItem();
      }
      if (Game.SpeedMenuKey == kScanUp) {
        PlainSpeedItem();
        --Choice.SpeedItem;
        if (Choice.SpeedItem == 0) Choice.SpeedItem = 8;
        HighlightSpeedItem();
      }
      if (Game.SpeedMenuKey == kKeyEnter) {
        const SpeedChoice& chosen = SpeedChoices[Choice.SpeedItem];
        Game.BallDelay = chosen.ballDelay;
        Game.StarsInPlay = chosen.starsInPlay;
        Game.PointsFactor = static_cast<double>(51 - Game.BallDelay) / 50.0;
        Game.SpeedLevel = static_cast<double>(Choice.SpeedItem);
      }
      if (Game.SpeedMenuKey == kKeyEscape) Shell.AskAgain = true;
    }
    Idle();
    if (Game.SpeedMenuKey == 'z' || Game.SpeedMenuKey == 'Z' || Game.SpeedMenuKey == kKeyEnter || Shell.AskAgain)
      break;
  }

  // No key between menus, the mouse back to fine steps, and the window closed.
  Game.SpeedMenuKey = 0;
  Mouse.MouseStepX = 1;
  Mouse.MouseStepY = 1;
  SpeedWindow(false);
}
