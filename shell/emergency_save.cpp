// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/emergency_save.h"

#include "scores/result_list.h"
#include "scores/results.h"

// Enters the pending result before writing, so that the file can include it.
bool SaveResultsAtEmergencyStop() {
  EnterPendingResult();
  if (!Scores.ResultsLoaded) return true;
  return WriteResultFile();
}
