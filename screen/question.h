// SPDX-License-Identifier: GPL-2.0-or-later
// The yes/no question box in the question window.
#pragma once

#include <string>

#include "records/flags.h"

// Asks the prompt with " (J)a" / "(N)ein" ("(N)ein" preselected) and stores the answer;
// Shell.AskAgain tells whether the box was left with ESC.
void AskYesNo(std::string prompt, bool& answer);
