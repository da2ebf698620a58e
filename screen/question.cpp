#include "screen/question.h"

#include <cstdint>

#include "screen/mouse.h"
#include "platform/services/clock.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/services/key_codes.h"
#include "platform/services/keyboard.h"
#include "screen/choice.h"
#include "screen/geometry.h"
#include "screen/settings.h"
#include "screen/text.h"
#include "screen/windows.h"

bool AskAgain = false;

void AskYesNo(std::string prompt, bool& answer) {
  // 1. Window.
  SaveGraphSettings();
  QuestionWindow(true);

  // 2.-3. Box state; the surrounding choice list is kept.
  AskAgain = false;
  MouseStepX = 50;
  MouseStepY = 50;
  const std::int16_t savedChoiceSet = ChoiceSet;
  const std::int16_t savedChoiceItem = ChoiceItem;
  ChoiceSet = 999;

  // 4. Separator, prompt and hint in the frame colour the window left.
  line(FixedGridX(0), FixedGridY(6), FixedGridX(45), FixedGridY(6));
  settextjustify(LeftText, CenterText);
  outtextxy(FixedGridX(1), FixedGridY(2), prompt);
  outtextxy(FixedGridX(1), FixedGridY(8), "dr\x81" "cken Sie eine Taste");

  // 5. Both buttons plain.
  ChoiceItem = 1;
  DrawChoiceItem(White, DarkGray);
  ChoiceItem = 2;
  DrawChoiceItem(White, DarkGray);

  // 6. One step down from the first button preselects "(N)ein".
  ChoiceItem = 1;
  StepChoice(3, White, DarkGray, DarkGray, LightCyan, false, false, true);

  // 7. Fresh mouse reference.
  MouseInit();
  MouseRead(MouseLastX, MouseLastY, MouseButtons);
  LastKey = 0;
  MouseKey = 0;

  // 8. Until J, N, Enter (or left button) or ESC.
  for (;;) {
    MousePoll();
    if (KeyPressed() || MouseEvent) {
      if (MouseEvent) LastKey = MouseKey;
      StepChoice(3, White, DarkGray, DarkGray, LightCyan, true, MouseEvent, false);
      if (MouseKey == kKeyEnter || LastKey == kKeyEnter) answer = (ChoiceItem == 1);
      if (MouseKey == kKeyEscape || LastKey == kKeyEscape) {
        answer = false;
        AskAgain = true;
      }
      if (UpCase(LastKey) == 'J') answer = true;
      if (UpCase(LastKey) == 'N') answer = false;
    }
    Idle();
    if (UpCase(LastKey) == 'J' || UpCase(LastKey) == 'N' || MouseKey == kKeyEnter || LastKey == kKeyEnter ||
        MouseKey == kKeyEscape || LastKey == kKeyEscape) {
      break;
    }
  }

  // 9. Put the surrounding state back.
  ChoiceSet = savedChoiceSet;
  ChoiceItem = savedChoiceItem;
  LastKey = 0;
  MouseKey = 0;
  MouseStepX = 1;
  MouseStepY = 1;

  // 10.
  QuestionWindow(false);
  RestoreGraphSettings();
}

void ResetQuestionState() { AskAgain = false; }
