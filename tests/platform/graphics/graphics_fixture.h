// Start-up for the graphics tests: the platform reset with a backend that
// records its display calls, the built-in images registered on request.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "platform/backend.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/options.h"
#include "platform/reset.h"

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

class RecordingBackend final : public Backend {
 public:
  int OpenDisplay(int width, int height) override {
    ++Display().opens;
    Display().width = width;
    Display().height = height;
    return Display().openResult;
  }
  void CloseDisplay() override { ++Display().closes; }
  double Now() override { return 0; }
  void Pace() override {}
  void Idle() override {}
  void Sleep(double) override {}
  void Pump() override {}
  void Tone(int) override {}
  void Shutdown() override {}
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

// The palette number at an absolute screen position.
inline int At(int x, int y) {
  return ScreenPixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(ScreenWidth()) +
                        static_cast<std::size_t>(x)];
}

// Every absolute position holding a colour.
inline std::set<std::pair<int, int>> PixelsOf(int color) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < ScreenHeight(); ++y)
    for (int x = 0; x < ScreenWidth(); ++x)
      if (At(x, y) == color) out.insert({x, y});
  return out;
}
