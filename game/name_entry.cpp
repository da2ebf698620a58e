// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/name_entry.h"

#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/speaker.h"
#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "records/flags.h"
#include "screen/geometry.h"
#include "screen/windows.h"

const std::string_view NameChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .";

namespace {

constexpr std::uint8_t kNoKey = 255;
constexpr std::uint8_t kBlank = ' ';
// The field shows 8 characters in columns 2 to 9; the cursor then stands in column 10.
constexpr std::int16_t kFirstColumn = 2;
constexpr std::int16_t kFullColumn = 10;

std::uint16_t Grid(std::int16_t v) { return static_cast<std::uint16_t>(v); }

void CursorLine(const NameField& field) {
  const int y = FixedGridY(Grid(field.row + 1)) - 1;
  line(FixedGridX(Grid(field.column)), y, FixedGridX(Grid(field.column + 1)), y);
}

// The tone of a full field: 3000 Hz for 20 ms, the pause also without sound.
void FullFieldTone() {
  if (Shell.SoundOn) ToneOn(3000);
  Delay(20);
  ToneOff();
}

}  // namespace

void ClearCell(NameField& field) {
  setfillstyle(SolidFill, DarkGray);
  bar(FixedGridX(Grid(field.column)), FixedGridY(Grid(field.row - 1)), FixedGridX(Grid(field.column + 1)),
      FixedGridY(Grid(field.row + 1)));
  field.slots[field.slot] = kBlank;
}

void ShowCursor(NameField& field) {
  setcolor(Yellow);
  CursorLine(field);
}

void HideCursor(NameField& field) {
  setcolor(DarkGray);
  CursorLine(field);
  setcolor(Yellow);
}

std::uint8_t FilterKey(NameField& field, std::uint8_t key) {
  if (key != 0 && NameChars.find(static_cast<char>(key)) != std::string_view::npos) {
    field.accepted = true;
    return key;
  }
  field.accepted = false;
  if (key == kKeyEnter || key == kKeyEscape || key == kKeyBackspace) return key;
  return kNoKey;
}

void AskPlayerName() {
  NameWindow(true);
  setfillstyle(SolidFill, DarkGray);
  bar(FixedGridX(1), FixedGridY(1), FixedGridX(22), FixedGridY(6));
  outtextxy(FixedGridX(1), FixedGridY(2), "Name von Spieler 1 :");
  EditName(Game.PlayerName1);
  Game.PlayerName2.clear();
  NameWindow(false);
}

void EditName(std::string& target) {
  // An empty field of blanks, the cursor in its first cell.
  Game.NameCancelled = false;
  NameField field;
  for (int i = field.slots.low(); i <= field.slots.high(); ++i) field.slots[i] = kBlank;
  field.slot = 1;
  field.column = kFirstColumn;
  field.row = 5;

  // Keys one at a time until Enter or ESC.
  do {
    field.accepted = false;
    field.key = kNoKey;

    if (KeyPressed()) {
      field.key = ReadKey();
      if (field.key == 0) {
        (void)ReadKey();  // extended keys have no place in a name
        field.key = kNoKey;
        field.accepted = false;
      } else {
        field.key = FilterKey(field, field.key);
      }
    }

    if (field.accepted && field.column >= kFullColumn) {
      // The field is full: the character is refused with the tone.
      FullFieldTone();
    } else if (field.accepted) {
      HideCursor(field);
      ClearCell(field);
      field.slots[field.slot] = field.key;
      const char text[2] = {static_cast<char>(field.key), '\0'};
      outtextxy(FixedGridX(Grid(field.column)), FixedGridY(Grid(field.row)), text);
      ++field.column;
      ++field.slot;
      if (field.column == kFullColumn) {
        ClearCell(field);
        FullFieldTone();
      }
    } else if (field.key == kKeyBackspace) {
      HideCursor(field);
      ClearCell(field);
      if (field.column > kFirstColumn) {
        --field.column;
        --field.slot;
      }
      ClearCell(field);
    }

    // Cursor blink on the clock's hundredths: on twice and off twice a second.
    const std::uint16_t h = GetTime().hundredths;
    if ((h > 1 && h < 12) || (h > 48 && h < 60)) ShowCursor(field);
    if ((h > 24 && h < 36) || (h > 72 && h < 84)) HideCursor(field);

    Idle();
  } while (field.key != kKeyEnter && field.key != kKeyEscape);

  // Enter takes the name from slots 1 to 9; ESC leaves it empty and marks it cancelled.
  target.clear();
  if (field.key == kKeyEnter) {
    for (int i = 1; i <= 9; ++i) target.push_back(static_cast<char>(field.slots[i]));
  } else {
    Game.NameCancelled = true;
  }
}
