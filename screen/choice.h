// SPDX-License-Identifier: GPL-2.0-or-later
// Choice buttons: the ball-speed list and the yes/no buttons drawn inside an
// open window, and one step of arrow-key handling on the yes/no highlight.
#pragma once

#include <cstdint>
#include <string_view>

// The lists' state; no list, no item and no key at start-up.
struct ChoiceState {
  std::int16_t ChoiceSet = 0;   // list that DrawChoiceItem draws: 2 ball speeds, 999 yes/no
  std::int16_t SpeedItem = 0;   // highlighted ball-speed line, 1 to 8
  std::int16_t ChoiceItem = 0;  // highlighted yes/no button, 1 or 2
  // The key being handled, single-code form: an extended key is its scan code alone.
  std::uint8_t LastKey = 0;
  bool operator==(const ChoiceState&) const = default;
};
extern ChoiceState Choice;

// A bar two grid rows high from column to column + width, with the text one column in.
void DrawChoiceButton(std::uint16_t column, std::uint16_t row, std::uint16_t width,
                      std::uint16_t textColour, std::uint16_t fillColour, std::string_view text);
// Draws the current item of the current list in the given colours; unknown list or item: nothing.
void DrawChoiceItem(std::uint16_t textColour, std::uint16_t fillColour);
void HighlightSpeedItem();  // the current ball-speed line, blue on light magenta
void PlainSpeedItem();      // the current ball-speed line, yellow on cyan; only while ChoiceSet is 2
// One key step on ChoiceItem: reads (or is given) a key, stops on Q, moves and wraps the highlight.
void StepChoice(std::uint16_t limit, std::uint16_t plainText, std::uint16_t plainFill,
                std::uint16_t highText, std::uint16_t highFill, bool readKey, bool keyGiven,
                bool vertical);
