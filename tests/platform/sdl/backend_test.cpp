// SPDX-License-Identifier: GPL-2.0-or-later
// The real backend in this process, on SDL's offscreen video driver and dummy
// audio: host events in, key codes, mouse motion and requests out; real-time pacing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse_driver.h"
#include "platform/graphics/graphics.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/runtime/halt.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/world/input.h"
#include "screen/geometry.h"
#include "screen/graphics_start.h"
#include "shell/builtin_graphics.h"
#include "shell/game_state.h"
#include "support/files.h"
#include "support/halt_code.h"
#include "offscreen_window.h"

namespace {

bool quitSeen = false;
void NoteQuit() { quitSeen = true; }

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartOffscreenWindow());
    quitSeen = false;
  }
  void TearDown() override {
    ActiveBackend().Shutdown();
    ResetPlatform(PlatformOptions{});
  }

  static void Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
  static void Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }
  static void Motion(int xrel, int yrel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    SDL_PushEvent(&event);
  }
  static void Button(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
  static MouseRegistersType ReadMouse() {
    MouseRegistersType regs;
    regs.AX = 3;
    MouseDriverCall(regs);
    return regs;
  }

  TempFolder folder_{true};  // the current directory: F12 writes here
};

TEST_F(SdlBackendTest, KeyEventsFillTheBufferAndTheWindowKeysStayOut) {
  Key(SDLK_LEFT);
  Key(SDLK_F12);                    // screenshot
  Key(SDLK_F10, KMOD_LCTRL);        // mouse release
  Key(SDLK_RETURN, KMOD_LALT);      // full screen on
  Key(SDLK_F11);                    // and off again
  Key(SDLK_HOME, KMOD_LCTRL);
  Key(SDLK_q);                      // types: its character comes as text
  Text("q\xC3\xA4");
  Key(SDLK_q, KMOD_LALT);           // Alt+Q is 0 and its scan code, not the letter
  Text("q");
  Key(SDLK_RETURN);
  ActiveBackend().Idle();
  const std::uint8_t expected[] = {0, 75, 0, 119, 'q', 0x84, 0, 16, 13};
  for (const std::uint8_t code : expected) {
    ASSERT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), code);
  }
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "prallino-0001.png"));
}

// The program's only window (the offscreen driver has no focus to find it by).
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

TEST_F(SdlBackendTest, F12TellsOfTheShotInTheTitleForTwoSeconds) {
  Backend& backend = ActiveBackend();
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  const std::string title = SDL_GetWindowTitle(window);
  // The two seconds run on the backend's clock from the key. A machine that held the test up
  // past them leaves nothing to see in the first moment: the next shot tries again.
  bool seenInside = false;
  for (int shot = 1; shot <= 3 && !seenInside; ++shot) {
    const std::string notice = title + " - saved prallino-000" + std::to_string(shot) + ".png";
    const double pressed = backend.Now();
    Key(SDLK_F12);
    backend.Idle();
    EXPECT_EQ(SDL_GetWindowTitle(window), notice);
    backend.Sleep(1500);
    if (backend.Now() < pressed + 2000.0) {
      EXPECT_EQ(SDL_GetWindowTitle(window), notice) << "still within the two seconds";
      seenInside = true;
    }
    backend.Sleep(700);
    EXPECT_EQ(SDL_GetWindowTitle(window), title);
  }
  EXPECT_TRUE(seenInside) << "three shots held up for more than half a second each";
}

TEST_F(SdlBackendTest, F12ThatCannotWriteSaysWhyOnStderrAndInTheTitle) {
  // A current folder that is gone: even root cannot create a file in it.
  const std::filesystem::path gone = folder_.path() / "gone";
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  std::filesystem::remove(gone);
  testing::internal::CaptureStderr();
  Key(SDLK_F12);
  ActiveBackend().Idle();
  const std::string err = testing::internal::GetCapturedStderr();
  std::filesystem::current_path(folder_.path());
  EXPECT_EQ(err, "prallino: screenshot not saved: cannot create prallino-0001.png: No such file or directory\n");
  SDL_Window* window = TheWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(std::string(SDL_GetWindowTitle(window)).find("screenshot not saved: cannot create prallino-0001.png"),
            std::string::npos);
}

TEST_F(SdlBackendTest, CtrlBreakEndsTheNextKeyReadWith255) {
  Key(SDLK_PAUSE, KMOD_LCTRL);
  ActiveBackend().Idle();
  EXPECT_EQ(HaltCode([] { ReadKey(); }), 255);
}

TEST_F(SdlBackendTest, ClosingTheWindowRequestsTheQuit) {
  SetQuitHandler(&NoteQuit);
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  ActiveBackend().Idle();
  EXPECT_FALSE(quitSeen) << "the request is handled at the next look at the input";
  KeyPressed();
  EXPECT_TRUE(quitSeen);
}

TEST_F(SdlBackendTest, MouseMovesOnlyWhileTheDriverIsInUseScaledToScreenPixels) {
  const MouseRegistersType start = ReadMouse();  // from now on the driver counts as in use
  Motion(64, 48);
  ActiveBackend().Idle();
  const MouseRegistersType moved = ReadMouse();
  // The 640 x 350 screen fills a 640 x 480 window: 48 window rows are 35 screen rows.
  EXPECT_EQ(moved.CX, start.CX + 64);
  EXPECT_EQ(moved.DX, start.DX + 35);

  ActiveBackend().Sleep(600);  // no driver calls for a while: no longer in use
  Motion(64, 48);
  ActiveBackend().Idle();
  const MouseRegistersType after = ReadMouse();
  EXPECT_EQ(after.CX, moved.CX);
  EXPECT_EQ(after.DX, moved.DX);
}

TEST_F(SdlBackendTest, AQuickClickIsSeenByTheNextPoll) {
  ReadMouse();
  Button(SDL_BUTTON_LEFT, true);
  Button(SDL_BUTTON_LEFT, false);  // released before any poll
  ActiveBackend().Idle();
  EXPECT_EQ(ReadMouse().BX, 1);
  ActiveBackend().Sleep(40);
  ReadMouse();
  EXPECT_EQ(ReadMouse().BX, 0) << "and released afterwards";
}

TEST_F(SdlBackendTest, PacingKeepsTheTickRateWithoutBusyWaiting) {
  Backend& backend = ActiveBackend();
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  backend.Pace();
  const double start = backend.Now();
  std::vector<double> gaps;
  double last = start;
  for (int i = 0; i < 100; ++i) {  // 100 ticks at 200 per second
    backend.Pace();
    const double now = backend.Now();
    gaps.push_back(now - last);
    last = now;
  }
  const double elapsed = last - start;
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_GE(elapsed, 499.0) << "never faster than the rate";
  // The ticks keep to a 5 ms grid: one the machine held up comes late and the next ones catch
  // up (or, far behind, a new series starts), so the middle gap is the rate on a busy machine
  // too, while a pacer that sleeps too long makes every gap longer.
  std::nth_element(gaps.begin(), gaps.begin() + 50, gaps.end());
  EXPECT_LT(gaps[50], 5.5) << "the middle gap between ticks";
  const auto cpuMs = [](const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
  };
  EXPECT_LT(cpuMs(after) - cpuMs(before), elapsed * 0.25) << "waiting must sleep";

  const double sleepStart = backend.Now();
  backend.Sleep(30);
  EXPECT_GE(backend.Now() - sleepStart, 30.0);
}

TEST(SdlVideoDriver, MemoryDriversCountOnlyWhenAskedFor) {
  EXPECT_TRUE(VideoDriverUsable("x11", false));
  EXPECT_TRUE(VideoDriverUsable("wayland", false));
  EXPECT_FALSE(VideoDriverUsable("offscreen", false));
  EXPECT_FALSE(VideoDriverUsable("dummy", false));
  EXPECT_FALSE(VideoDriverUsable(nullptr, false));
  EXPECT_TRUE(VideoDriverUsable("offscreen", true));
}

}  // namespace
