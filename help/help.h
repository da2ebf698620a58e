// The help viewer: four pages of text in the help window, paged with PgDn/PgUp.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/services/range_check.h"

// Entries 1-4 the page titles, then 13 lines per page, page 1 first.
extern const CheckedArray<std::string_view, 1, 56> HelpText;
extern std::int16_t HelpPage;   // the page asked for, 1 to 4
extern std::int16_t ShownPage;  // the page on screen; 0 before the first
extern std::uint8_t HelpKey;    // key being handled, single-code form

// The whole help (F1): window, paging until ESC, then one more key closes it.
void HelpScreen();
// Draws the frame texts and pages until ESC; called by HelpScreen.
void ShowHelp();

// Start-up state: no page asked for or shown, HelpKey 0.
void ResetHelp();
