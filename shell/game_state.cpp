// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/game_state.h"

#include <tuple>
#include <type_traits>

#include "screen/settings.h"
#include "shell/main_loop.h"
#include "shell/record_list.h"
#include "shell/trace.h"

void ResetGameState() {
  // Each record to its default, its start-up state. The heap behind SavedImage's
  // blocks goes with the platform's reset.
  std::apply([](auto&... record) { ((record = std::remove_cvref_t<decltype(record)>{}), ...); }, EveryRecord());
  ResetGraphSettings();
  ResetMainLoopState();
  ResetTrace();
}
