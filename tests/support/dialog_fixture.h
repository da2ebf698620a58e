// SPDX-License-Identifier: GPL-2.0-or-later
// Common start for the dialog tests: an EGA screen covered with a pattern, every
// dialog record at its start-up state, and helpers for keys and halts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/name_entry.h"
#include "game/speed_menu.h"
#include "help/help.h"
#include "platform/devices/clock.h"
#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/harness/script.h"
#include "platform/runtime/halt.h"
#include "records/flags.h"
#include "records/records.h"
#include "records/stop.h"
#include "screen/choice.h"
#include "screen/mouse.h"
#include "screen/question.h"
#include "screen/settings.h"
#include "screen/windows.h"
#include "shell/exit.h"
#include "support/halt_code.h"
#include "support/pixels.h"
#include "support/screen_fixture.h"
#include "support/typing.h"
#include "support/waits_for_input.h"

namespace dialogs {

inline void Ext(std::uint8_t scan) { PushExtendedKey(scan); }

// Key lists for tables: below 256 an ordinary key, otherwise 256 + scan code.
constexpr int Extended(std::uint8_t scan) { return 256 + scan; }
inline void PushKeys(const std::vector<int>& keys) {
  for (int k : keys) {
    if (k >= 256) {
      Ext(static_cast<std::uint8_t>(k - 256));
    } else {
      PushKey(static_cast<std::uint8_t>(k));
    }
  }
}

// A pattern in which neighbouring pixels differ, so any misplaced restore shows.
inline void PaintPattern() {
  SetFullScreenViewport();
  for (int y = 0; y <= getmaxy(); ++y)
    for (int x = 0; x <= getmaxx(); ++x) putpixel(x, y, (x * 3 + y * 5 + (x * y) % 7) % 16);
}

// Runs f with input from script lines (keys pushed before still count).
inline void WithScript(const std::string& text, const std::function<void()>& f) {
  std::string error;
  auto lines = ParseScript(text, "test", error);
  ASSERT_TRUE(lines.has_value()) << error;
  StartScript(std::move(*lines));
  try {
    f();
  } catch (...) {
    StopScript();
    throw;
  }
  StopScript();
}

inline std::vector<std::uint8_t> Screen() { return ScreenPixels(); }

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(Adapter::EGA); }
  void TearDown() override { alarm(0); }

  void Start(Adapter adapter) {
    alarm(120);  // a dialog waiting for a key the test forgot would hang for ever
    StartHeadlessScreen(adapter);
    PaintPattern();
    // The main loop's dialogs run with left-aligned, vertically centred texts.
    settextjustify(LeftText, CenterText);
  }
};

}  // namespace dialogs
