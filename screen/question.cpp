// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/question.h"

#include <cstdint>

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "screen/choice.h"
#include "screen/geometry.h"
#include "screen/mouse.h"
#include "screen/settings.h"
#include "screen/text.h"
#include "screen/windows.h"

void AskYesNo(std::string prompt, bool& answer) {
  // The settings kept for the way back, and the question's window.
  SaveGraphSettings();
  QuestionWindow(true);

  // Box state; the surrounding choice list is kept.
  Shell.AskAgain = false;
  Mouse.MouseStepX = 50;
  Mouse.MouseStepY = 50;
  const std::int16_t savedChoiceSet = Choice.ChoiceSet;
  const std::int16_t savedChoiceItem = Choice.ChoiceItem;
  Choice.ChoiceSet = 999;

  // Separator, prompt and hint in the frame colour the window left.
  line(FixedGridX(0), FixedGridY(6), FixedGridX(45), FixedGridY(6));
  settextjustify(LeftText, CenterText);
  outtextxy(FixedGridX(1), FixedGridY(2), prompt);
  outtextxy(FixedGridX(1), FixedGridY(8), "dr\x81" "cken Sie eine Taste");

  // Both buttons plain.
  Choice.ChoiceItem = 1;
  DrawChoiceItem(White, DarkGray);
  Choice.ChoiceItem = 2;
  DrawChoiceItem(White, DarkGray);

  // One step down from the first button preselects "(N)ein".
  Choice.ChoiceItem = 1;
  StepChoice(3, White, DarkGray, DarkGray, LightCyan, false, false, true);

  // Fresh mouse reference.
  MouseInit();
  MouseRead(Mouse.MouseLastX, Mouse.MouseLastY, Mouse.MouseButtons);
  Choice.LastKey = 0;
  Mouse.MouseKey = 0;

  // Until J, N, Enter (or left button) or ESC.
  for (;;) {
    MousePoll();
    if (KeyPressed() || Mouse.MouseEvent) {
      if (Mouse.MouseEvent) Choice.LastKey = Mouse.MouseKey;
      StepChoice(3, White, DarkGray, DarkGray, LightCyan, true, Mouse.MouseEvent, false);
      if (Mouse.MouseKey == kKeyEnter || Choice.LastKey == kKeyEnter) answer = (Choice.ChoiceItem == 1);
      if (Mouse.MouseKey == kKeyEscape || Choice.LastKey == kKeyEscape) {
        answer = false;
        Shell.AskAgain = true;
      }
      if (UpCase(Choice.LastKey) == 'J') answer = true;
      if (UpCase(Choice.LastKey) == 'N') answer = false;
    }
    Idle();
    if (UpCase(Choice.LastKey) == 'J' || UpCase(Choice.LastKey) == 'N' || Mouse.MouseKey == kKeyEnter ||
        Choice.LastKey == kKeyEnter || Mouse.MouseKey == kKeyEscape || Choice.LastKey == kKeyEscape) {
      break;
    }
  }

  // Put the surrounding state back.
  Choice.ChoiceSet = savedChoiceSet;
  Choice.ChoiceItem = savedChoiceItem;
  Choice.LastKey = 0;
  Mouse.MouseKey = 0;
  Mouse.MouseStepX = 1;
  Mouse.MouseStepY = 1;

  // The window closed and the settings back.
  QuestionWindow(false);
  RestoreGraphSettings();
}

