// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer: four pages of text in the help window, paged with PgDn/PgUp.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/runtime/range_check.h"

// Entries 1-4 the page titles, then 13 lines per page, page 1 first.
extern const CheckedArray<std::string_view, 1, 56> HelpText;

// The viewer's state; no page asked for or shown at start-up.
struct HelpState {
  std::int16_t HelpPage = 0;   // the page asked for, 1 to 4
  std::int16_t ShownPage = 0;  // the page on screen; 0 before the first
  std::uint8_t HelpKey = 0;    // key being handled, single-code form
  bool operator==(const HelpState&) const = default;
};
extern HelpState Help;

// The whole help (F1): window, paging until ESC, then one more key closes it.
void HelpScreen();
// Draws the frame texts and pages until ESC; called by HelpScreen.
void ShowHelp();
