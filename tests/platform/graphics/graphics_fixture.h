// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up for the graphics tests: the platform reset with a backend that
// records its display calls, the built-in images registered on request.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "support/null_backend.h"
#include "support/pixels.h"

struct DisplayLog {
  int opens = 0;
  int closes = 0;
  int width = 0;
  int height = 0;
  int openResult = 0;  // what OpenDisplay answers
};

inline DisplayLog& Display() {
  static DisplayLog log;
  return log;
}

class RecordingBackend final : public NullBackend {
 public:
  int OpenDisplay(int width, int height) override {
    ++Display().opens;
    Display().width = width;
    Display().height = height;
    return Display().openResult;
  }
  void CloseDisplay() override { ++Display().closes; }
};

// The platform at start-up on an adapter, nothing registered.
inline void StartPlatform(Adapter adapter, int openResult = 0) {
  Display() = DisplayLog{};
  Display().openResult = openResult;
  PlatformOptions options;
  options.headless = true;
  options.adapter = adapter;
  ResetPlatform(options, std::make_unique<RecordingBackend>());
}

inline void RegisterBuiltIns() {
  registerbgidriver(BuiltInDriverImage(BuiltInDriver::EgaVga));
  registerbgidriver(BuiltInDriverImage(BuiltInDriver::Cga));
  for (int font = 1; font <= 3; ++font) registerbgifont(BuiltInFontImage(font));
}

// Graphics open on an adapter with everything registered.
inline void OpenScreen(Adapter adapter = Adapter::VGA) {
  StartPlatform(adapter);
  RegisterBuiltIns();
  int driver = Detect;
  int mode = 0;
  initgraph(driver, mode, "");
  ASSERT_EQ(graphresult(), grOk);
}

// Every absolute position holding a colour.
inline std::set<std::pair<int, int>> PixelsOf(int color) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < ScreenHeight(); ++y)
    for (int x = 0; x < ScreenWidth(); ++x)
      if (Pixel(x, y) == color) out.insert({x, y});
  return out;
}
