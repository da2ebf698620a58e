// The yes/no question box in the question window.
#pragma once

#include <string>

// Set when the last question box or ball-speed menu was left with ESC.
extern bool AskAgain;

// Asks the prompt with " (J)a" / "(N)ein" ("(N)ein" preselected) and stores the answer.
void AskYesNo(std::string prompt, bool& answer);

// Start-up state: AskAgain false.
void ResetQuestionState();
