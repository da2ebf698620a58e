// SPDX-License-Identifier: GPL-2.0-or-later
// Pop-up windows with saved background: five fixed slots, each with its own
// rectangle and colours. Opening saves the covered pixels on the heap and draws
// the framed window; closing puts the pixels back and frees the block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/runtime/range_check.h"

// A rectangle on the 80 by 60 grid; both corners inclusive.
struct GridRect {
  std::uint16_t left, top, right, bottom;
};

// The heap block holding a slot's saved background; empty while the slot is closed.
struct SavedBlock {
  void* block = nullptr;
  std::size_t size = 0;
  bool operator==(const SavedBlock&) const = default;
};

extern const CheckedArray<GridRect, 0, 4> SlotRect;  // grid rectangle of each slot
extern CheckedArray<SavedBlock, 0, 4> SavedImage;    // saved background of each slot

// The wrappers: default font size 1, then open (true) or close (false) their slot.
void HelpWindow(bool open);      // slot 0, white on green
void QuestionWindow(bool open);  // slot 1, white on dark grey
void ScoreWindow(bool open);     // slot 2, yellow on brown
void NameWindow(bool open);      // slot 3, light cyan on dark grey
void SpeedWindow(bool open);     // slot 4, yellow on cyan

// Converts the slot's rectangle to pixels, sets the full-screen viewport, then opens or closes.
void ShowWindow(std::uint16_t slot, std::uint16_t frameColour, std::uint16_t fillColour, bool open);
// Saves the rectangle's pixels, draws the window and leaves the viewport on its drawing area.
void OpenWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::uint16_t slot, std::uint16_t frameColour, std::uint16_t fillColour);
// Puts the saved pixels back at (x1, y1) and frees the slot's block.
void CloseWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 std::uint16_t slot);
