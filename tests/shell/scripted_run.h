// SPDX-License-Identifier: GPL-2.0-or-later
// A scripted run of the whole program inside the test process: the start that
// main gives it, without the backend choice and the files of the options.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/harness/script.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "shell/game_state.h"

// The platform headless at the scenarios' clock, every record at its start-up state,
// and the script started, its shots and dumps going into shots. Then call RunProgram.
inline void StartScriptedRun(const std::string& script, const std::string& shots) {
  PlatformOptions options;
  options.headless = true;
  options.clock = "1991-03-05 14:30:00.00";
  ResetPlatform(options);
  ResetGameState();
  std::string error;
  std::optional<std::vector<ScriptLine>> lines = ParseScript(script, "script", error);
  ASSERT_TRUE(lines.has_value()) << error;
  StartScript(std::move(*lines), shots);
}
