// SPDX-License-Identifier: GPL-2.0-or-later
// The player-name entry: a one-line text field with a blinking cursor in the name window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/range_check.h"
#include "records/records.h"

// The characters a name may contain.
extern const std::string_view NameChars;

// The field while EditName runs.
struct NameField {
  CheckedArray<std::uint8_t, 1, 10> slots;  // typed text, blanks elsewhere
  std::uint16_t slot = 1;                   // slot the next character goes into
  std::int16_t column = 2;                  // text-grid column of the cursor cell
  std::int16_t row = 5;                     // text-grid row of the field
  std::uint8_t key = 255;                   // key being handled; 255 = none
  bool accepted = false;                    // key is a character to insert
};

void ClearCell(NameField& field);   // blanks the cursor cell on screen and in slots
void ShowCursor(NameField& field);  // yellow underline under the cursor cell
void HideCursor(NameField& field);  // erases the underline; leaves yellow set
// Name characters are accepted; Enter, ESC, Backspace pass; anything else becomes 255.
std::uint8_t FilterKey(NameField& field, std::uint8_t key);

// Opens the name window and lets the player type PlayerName1.
void AskPlayerName();
// Runs the field until Enter (target gets the name) or ESC (empty, NameCancelled).
void EditName(std::string& target);
