// SPDX-License-Identifier: GPL-2.0-or-later
// A game controller in this process: SDL's virtual joystick, plugged into the
// real backend on the offscreen video driver. Each button and stick position
// types its keys, in play (the key reads of the game loop) and in a dialog.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/devices/key_codes.h"
#include "platform/devices/keyboard.h"
#include "platform/graphics/graphics.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sdl_backend.h"
#include "records/flags.h"
#include "screen/graphics_start.h"
#include "screen/question.h"
#include "shell/builtin_graphics.h"
#include "shell/game_state.h"
#include "offscreen_window.h"

namespace {

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the offscreen window has no focus
    ASSERT_NO_FATAL_FAILURE(StartOffscreenWindow());
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    ActiveBackend().Idle();  // the controller is found
    Drain();
  }
  void TearDown() override {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    ActiveBackend().Shutdown();
    ResetPlatform(PlatformOptions{});
  }

  void Press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, 1);
    ActiveBackend().Idle();
    SDL_JoystickSetVirtualButton(joystick_, button, 0);
    ActiveBackend().Idle();
  }
  void Stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    ActiveBackend().Idle();
  }
  // The codes waiting, read as the game loop reads them.
  static std::vector<int> Drain() {
    std::vector<int> codes;
    while (KeyPressed()) codes.push_back(ReadKey());
    return codes;
  }

  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

using Codes = std::vector<int>;

TEST_F(GamepadTest, EachButtonTypesItsKey) {
  const struct {
    SDL_GameControllerButton button;
    Codes codes;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, {kKeyEnter}},      {SDL_CONTROLLER_BUTTON_B, {kKeyEscape}},
      {SDL_CONTROLLER_BUTTON_X, {kKeySpace}},      {SDL_CONTROLLER_BUTTON_Y, {0, kScanF1}},
      {SDL_CONTROLLER_BUTTON_BACK, {0, kScanF1}},  {SDL_CONTROLLER_BUTTON_START, {kKeyEscape}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {0, kScanUp}}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, kScanDown}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {0, kScanLeft}}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {0, kScanRight}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    Press(c.button);
    EXPECT_EQ(Drain(), c.codes);
  }
}

TEST_F(GamepadTest, TheStickGivesTheSlowStepsForASmallPushAndTheFastOnesForAFullOne) {
  constexpr int kSmall = 16000, kFull = 32767;
  const struct {
    int x, y;
    Codes codes;
  } cases[] = {
      {kFull, 0, {0, kScanRight}},        {kSmall, 0, {0, kScanCtrlRight}},
      {-kFull, 0, {0, kScanLeft}},        {-kSmall, 0, {0, kScanCtrlLeft}},
      {0, -kFull, {0, kScanUp}},          {0, kFull, {0, kScanDown}},
      {0, -kSmall, {0, kScanUp}},         // no slow step up or down on the keyboard either
      {kFull, -kFull, {0, kScanPgUp}},    {kSmall, -kSmall, {0, kScanCtrlPgUp}},
      {kFull, kFull, {0, kScanPgDn}},     {kSmall, kSmall, {0, kScanCtrlPgDn}},
      {-kFull, -kFull, {0, kScanHome}},   {-kSmall, -kSmall, {0, kScanCtrlHome}},
      {-kFull, kFull, {0, kScanEnd}},     {-kSmall, kSmall, {0, kScanCtrlEnd}},
      {4000, -3000, {}},                  // the dead zone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Stick(c.x, c.y);
    EXPECT_EQ(Drain(), c.codes);
    Stick(0, 0);
    EXPECT_EQ(Drain(), Codes{});
  }
}

TEST_F(GamepadTest, AHeldDirectionRepeatsAsAHeldKeyDoes) {
  Backend& backend = ActiveBackend();
  const double before = backend.Now();
  Stick(32767, 0);
  EXPECT_EQ(Drain(), (Codes{0, kScanRight}));
  // The delay, then 30 a second: the repeats as they come, read every 5 ms on the backend's clock.
  std::vector<double> seen;
  bool keptUp = true;  // no reading came more than 30 ms after the one before
  for (double last = backend.Now(); seen.size() < 6 && last - before < 3000.0;) {
    backend.Sleep(5);
    const double now = backend.Now();
    if (seen.empty() && now - last > 30.0) keptUp = false;
    last = now;
    const Codes codes = Drain();
    for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], i % 2 == 0 ? 0 : kScanRight);
    for (std::size_t i = 0; i + 1 < codes.size(); i += 2) seen.push_back(now);
  }
  ASSERT_EQ(seen.size(), 6u) << "it repeats";
  // Each repeat is timed from the pass that typed the one before: a pass the machine held up
  // delays the ones after it and none comes early, so the middle gap is the rate.
  EXPECT_GE(seen[0] - before, 250.0) << "not before the delay";
  if (keptUp) {
    EXPECT_LT(seen[0] - before, 300.0) << "and soon after it";
  }
  std::vector<double> gaps;
  for (std::size_t i = 1; i < seen.size(); ++i) gaps.push_back(seen[i] - seen[i - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + 2, gaps.end());
  EXPECT_GE(gaps[2], 28.0) << "30 a second";
  EXPECT_LE(gaps[2], 45.0) << "30 a second";
  Stick(0, 0);
  ActiveBackend().Sleep(400);
  EXPECT_EQ(Drain(), Codes{});
}

TEST_F(GamepadTest, TheQuestionBoxMovesAndConfirmsWithTheController) {
  bool answer = false;
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);  // to "(J)a"
  ActiveBackend().Idle();
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);  // confirm, at the box's first look
  AskYesNo("Haben Sie eine Maus ?", answer);
  EXPECT_TRUE(answer);
  EXPECT_FALSE(Shell.AskAgain);

  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 0);
  ActiveBackend().Idle();
  Drain();
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_B, 1);  // ESC: no, and asked again
  AskYesNo("Haben Sie eine Maus ?", answer);
  EXPECT_FALSE(answer);
  EXPECT_TRUE(Shell.AskAgain);
}

TEST_F(GamepadTest, AControllerPluggedInWhileTheProgramRunsIsNamedOnceAndWorks) {
  SDL_JoystickClose(joystick_);
  SDL_JoystickDetachVirtual(device_);
  joystick_ = nullptr;
  ActiveBackend().Idle();
  testing::internal::CaptureStderr();
  device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device_, 0) << SDL_GetError();
  joystick_ = SDL_JoystickOpen(device_);
  ActiveBackend().Idle();
  ActiveBackend().Idle();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "prallino: game controller: Virtual Controller\n");
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Drain(), Codes{kKeyEnter});
}

TEST(GamepadMapping, TheStickHasEightSectorsOutsideItsDeadZone) {
  EXPECT_EQ(StickKey(32767, 10000), kScanRight);  // within 22.5 degrees of right
  EXPECT_EQ(StickKey(32767, 16000), kScanPgDn);
  EXPECT_EQ(StickKey(0, 0), 0);
  EXPECT_EQ(DpadKey(true, false, false, true), kScanPgUp);
  EXPECT_EQ(DpadKey(true, true, false, false), 0);  // opposite directions cancel
}

}  // namespace
