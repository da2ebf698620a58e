// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/choice.h"

#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/stop.h"
#include "screen/geometry.h"
#include "screen/text.h"

// Draws rows of push buttons and moves a highlight between them, all through the shared Choice
// record. A caller sets ChoiceSet and the item number first; DrawChoiceItem then looks up the
// button in a fixed table and paints it. StepChoice takes one key, repaints the old item plain and
// the new one highlighted, and leaves keys it does not use in LastKey. It moves ChoiceItem, which
// is drawn only under set 999; the speed list goes by SpeedItem.
ChoiceState Choice;

namespace {

// One built-in button: position in grid units of the window's drawing area.
struct ChoiceButton {
  std::string_view text;
  std::uint16_t column, row, width;
};

// The ball-speed lines; line i lies at row 2i + 5.
constexpr ChoiceButton kSpeedButtons[8] = {
    {"100 %", 2, 7, 7},  {" 60 %", 2, 9, 7},  {" 30 %", 2, 11, 7}, {" 16 %", 2, 13, 7},
    {"  8 %", 2, 15, 7}, {"  4 %", 2, 17, 7}, {"  2 %", 2, 19, 7}, {"  1 %", 2, 21, 7},
};

constexpr ChoiceButton kYesNoButtons[2] = {
    {" (J)a", 1, 3, 8},
    {"(N)ein", 15, 3, 8},
};

void DrawButton(const ChoiceButton& b, std::uint16_t textColour, std::uint16_t fillColour) {
  DrawChoiceButton(b.column, b.row, b.width, textColour, fillColour, b.text);
}

}  // namespace

void DrawChoiceButton(std::uint16_t column, std::uint16_t row, std::uint16_t width,
                      std::uint16_t textColour, std::uint16_t fillColour, std::string_view text) {
  // These text, fill and colour settings stay in force afterwards; AskYesNo brackets its drawing
  // with SaveGraphSettings and RestoreGraphSettings.
  settextjustify(LeftText, CenterText);
  settextstyle(DefaultFont, HorizDir, 1);
  setfillstyle(SolidFill, fillColour);
  // A column is 8 pixels, so column 2 with width 7 fills x 17 to 69. Row 7 gives y 40 to 52, and
  // 52 is also where the button at row 9 starts.
  bar(FixedGridX(column) + 1, FixedGridY(row), FixedGridX(static_cast<std::uint16_t>(column + width)) - 3,
      FixedGridY(static_cast<std::uint16_t>(row + 2)));
  setcolor(textColour);
  outtextxy(FixedGridX(static_cast<std::uint16_t>(column + 1)),
            FixedGridY(static_cast<std::uint16_t>(row + 1)), text);
}

void DrawChoiceItem(std::uint16_t textColour, std::uint16_t fillColour) {
  if (Choice.ChoiceSet == 2) {
    // Items count from 1 and the table from 0; the range test keeps an unset item 0 from indexing
    // before it.
    if (Choice.SpeedItem >= 1 && Choice.SpeedItem <= 8)
      DrawButton(kSpeedButtons[Choice.SpeedItem - 1], textColour, fillColour);
  } else if (Choice.ChoiceSet == 999) {
    if (Choice.ChoiceItem >= 1 && Choice.ChoiceItem <= 2)
      DrawButton(kYesNoButtons[Choice.ChoiceItem - 1], textColour, fillColour);
  }
}

void HighlightSpeedItem() { DrawChoiceItem(Blue, LightMagenta); }

void PlainSpeedItem() {
  if (Choice.ChoiceSet == 2) DrawChoiceItem(Yellow, Cyan);
}

void StepChoice(std::uint16_t limit, std::uint16_t plainText, std::uint16_t plainFill,
                std::uint16_t highText, std::uint16_t highFill, bool readKey, bool keyGiven,
                bool vertical) {
  // The key to handle.
  if (!keyGiven) {
    if (readKey) {
      Choice.LastKey = ReadKey();
      if (Choice.LastKey == 0) Choice.LastKey = ReadKey();
    } else {
      // With neither flag set a down key is simulated: AskYesNo uses this to move from item 1 to
      // 2.
      Choice.LastKey = kScanDown;
    }
  }

  // Emergency stop (PgDn shares the code of "Q").
  if (UpCase(Choice.LastKey) == 'Q') EmergencyStop();

  // limit is one more than the number of items: 3 for two buttons.
  const int last = static_cast<int>(limit) - 1;
  // Forward step, wrapping to the first item.
  if ((Choice.LastKey == kScanDown && vertical) || (Choice.LastKey == kScanRight && !vertical)) {
    // Must come before ChoiceItem changes, as DrawChoiceItem paints whichever item is current.
    DrawChoiceItem(plainText, plainFill);
    int item = Choice.ChoiceItem + 1;
    if (item >= static_cast<int>(limit)) item = 1;
    Choice.ChoiceItem = static_cast<std::int16_t>(item);
    DrawChoiceItem(highText, highFill);
    // Zero tells the caller that the key was used up.
    Choice.LastKey = 0;
  }
  // Backward step, wrapping to the last item.
  if ((Choice.LastKey == kScanUp && vertical) || (Choice.LastKey == kScanLeft && !vertical)) {
    DrawChoiceItem(plainText, plainFill);
    int item = Choice.ChoiceItem - 1;
    if (item <= 0) item = last;
    Choice.ChoiceItem = static_cast<std::int16_t>(item);
    DrawChoiceItem(highText, highFill);
    Choice.LastKey = 0;
  }
  // Anything else stays in LastKey for the caller.
}
