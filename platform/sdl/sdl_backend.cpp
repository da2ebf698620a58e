// SPDX-License-Identifier: GPL-2.0-or-later
// The real backend: a window, the speaker on the audio device, keyboard and mouse
// from SDL events, and pacing on the monotonic clock.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/graphics/graphics.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/mono_clock.h"
#include "platform/sdl/screenshot_file.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/tick_pacer.h"
#include "platform/services/input.h"
#include "platform/services/host_mouse.h"
#include "platform/services/keyboard.h"
#include "platform/services/mouse_driver.h"

namespace {

// Waits are cut into pieces this long so that events are taken in and frames shown meanwhile.
constexpr double kMaxSleepMs = 8.0;
// Events are polled at most this often when the program looks at its input in a tight loop.
constexpr double kEventPollMs = 0.25;
// A waiting loop's pass sleeps a millisecond while the player is doing something;
// after this long without any input it sleeps longer, so that a program waiting
// for the player costs next to nothing.
constexpr double kActiveMs = 1000.0;
constexpr double kQuietIdleMs = 8.0;
// How long the end of the run waits for the speaker to finish.
constexpr double kAudioDrainMs = 500.0;

// Backends alive in this process; SDL as a whole closes with the last one.
int& LiveBackends() {
  static int count = 0;
  return count;
}

class SdlBackend final : public Backend {
 public:
  SdlBackend(int ticksPerSecond, bool fullscreen)
      : origin_(MonotonicMs()),
        pacer_(ticksPerSecond),
        fullscreen_(fullscreen),
        // A press lasts at least two game ticks or 30 ms for the driver.
        mouse_(std::max(30.0, 2000.0 / pacer_.Rate())) {
    const char* stats = std::getenv("PRALLINO_BACKEND_STATS");
    stats_ = stats != nullptr && std::strcmp(stats, "1") == 0;
    // The program handles SIGINT, SIGTERM and SIGHUP itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "PRALLINO");
    SDL_Init(0);
    ++LiveBackends();
    audioOpened_ = audio_.Open();  // without a device the speaker stays silent
  }

  ~SdlBackend() override { Shutdown(); }

  int OpenDisplay(int width, int height) override {
    const int result = display_.Open(width, height, fullscreen_);
    if (result == 0) display_.PresentIfDue(Now());
    return result;
  }

  void CloseDisplay() override {
    SetCapture(false);
    display_.Close();
  }

  double Now() override { return MonotonicMs() - origin_; }

  void Pace() override {
    const double now = Now();
    const std::int64_t resyncs = pacer_.Resyncs();
    const bool first = pacer_.Ticks() == 0;
    const double due = pacer_.NextSlot(now);
    if (first || pacer_.Resyncs() != resyncs) {
      // A new stretch of the game loop (the first, or after a dialog): book the last one.
      loop_.BookStretch();
      loop_.stretchStart = due;
      loop_.stretchFrames = display_.Frames();
    } else {
      ++loop_.stretchTicks;
    }
    WaitUntil(due);
    loop_.lastReturn = Now();
    loop_.framesAtReturn = display_.Frames();
  }

  void Idle() override {
    const double now = Now();
    WaitUntil(now + (now - lastActivity_ < kActiveMs ? 1.0 : kQuietIdleMs));
  }

  void Sleep(double ms) override { WaitUntil(Now() + std::max(ms, 0.0)); }

  void Pump() override {
    const double now = Now();
    if (now - lastEventPoll_ >= kEventPollMs) {
      lastEventPoll_ = now;
      ProcessEvents(now);
    } else {
      UpdateCapture(now);
      mouse_.FinishReleases(now);
    }
    display_.PresentIfDue(now);
  }

  void Tone(int hz) override { audio_.Tone(hz); }

  void Shutdown() override {
    if (shutDown_) return;
    shutDown_ = true;
    CloseDisplay();
    audio_.DrainAndClose(kAudioDrainMs);
    if (stats_) PrintStats();
    // A test may make the next backend before it lets go of this one.
    if (--LiveBackends() == 0) SDL_Quit();
  }

 private:
  // Sleeps until the time due (ms since start), taking in events and showing frames meanwhile.
  void WaitUntil(double due) {
    for (;;) {
      const double now = Now();
      lastEventPoll_ = now;
      ProcessEvents(now);
      display_.PresentIfDue(now);
      if (now >= due) return;
      double wake = std::min(due, now + kMaxSleepMs);
      if (display_.PresentPending()) {
        const double frame = display_.NextPresentMs();
        if (frame > now) wake = std::min(wake, frame);
      }
      SleepUntilMonotonic(origin_ + wake);
    }
  }

  void ProcessEvents(double now) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT || event.type == SDL_MOUSEMOTION ||
          event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_WINDOWEVENT) {
        lastActivity_ = now;
      }
      switch (event.type) {
        case SDL_QUIT:
          RequestQuit();
          break;
        case SDL_WINDOWEVENT:
          display_.HandleWindowEvent(event.window);
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) mouse_.LetGo();
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          display_.Invalidate();
          break;
        case SDL_KEYDOWN:
          HandleKey(event.key);
          break;
        case SDL_KEYUP:
          altText_ = false;
          break;
        case SDL_TEXTINPUT:
          // The text of a key pressed with Alt is not typed.
          if (!altText_) {
            for (const std::uint8_t code : TranslateText(event.text.text)) PushKey(code);
          }
          altText_ = false;
          break;
        case SDL_MOUSEMOTION:
          if (capturing_) MoveMouse(event.motion.xrel, event.motion.yrel);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          HandleButton(event.button);
          break;
        default:
          break;
      }
    }
    UpdateCapture(now);
    mouse_.FinishReleases(now);
  }

  void HandleKey(const SDL_KeyboardEvent& key) {
    altText_ = AltCombination(key.keysym.mod);  // the text event that follows belongs to this key
    const KeyAction action = TranslateKeyDown(key.keysym.sym, key.keysym.mod);
    switch (action.kind) {
      case KeyAction::Kind::None:
        break;
      case KeyAction::Kind::Ordinary:
        PushKey(action.code);
        break;
      case KeyAction::Kind::Extended:
        PushExtendedKey(action.code);
        break;
      case KeyAction::Kind::Break:
        if (key.repeat == 0) RequestBreak();
        break;
      case KeyAction::Kind::ToggleFullscreen:
        if (key.repeat == 0) display_.ToggleFullscreen();
        break;
      case KeyAction::Kind::Screenshot:
        if (key.repeat == 0) SaveScreenshot(".");
        break;
      case KeyAction::Kind::ReleaseMouse:
        if (key.repeat == 0) {
          mouseReleased_ = true;
          UpdateCapture(Now());
        }
        break;
    }
  }

  // Which driver button an SDL button is, or -1.
  static int ButtonBit(Uint8 button) {
    switch (button) {
      case SDL_BUTTON_LEFT: return 0;
      case SDL_BUTTON_RIGHT: return 1;
      case SDL_BUTTON_MIDDLE: return 2;
      default: return -1;
    }
  }

  void HandleButton(const SDL_MouseButtonEvent& button) {
    const int bit = ButtonBit(button.button);
    const double now = Now();
    if (bit < 0 || !mouse_.DriverInUse(now)) return;
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    if (mouseReleased_) {
      // A click in the window takes the mouse back; the click itself is not the game's.
      if (down) {
        mouseReleased_ = false;
        mouse_.SwallowRelease(bit);
        UpdateCapture(now);
      }
      return;
    }
    if (down) {
      mouse_.Press(bit, now);
    } else {
      mouse_.Release(bit, now);
    }
  }

  // Relative motion in window pixels becomes motion in screen pixels, keeping the fractions.
  void MoveMouse(int xrel, int yrel) {
    const FitRect picture = display_.PictureInWindow();
    if (picture.w <= 0 || picture.h <= 0) return;
    mouse_.Move(xrel, yrel, static_cast<double>(ScreenWidthOrDefault()) / picture.w,
                static_cast<double>(ScreenHeightOrDefault()) / picture.h);
  }

  // The screen's size, or the VGA screen's before the graphics screen is open.
  static int ScreenWidthOrDefault() { return GraphicsOpen() && ScreenWidth() > 0 ? ScreenWidth() : 640; }
  static int ScreenHeightOrDefault() { return GraphicsOpen() && ScreenHeight() > 0 ? ScreenHeight() : 480; }

  void UpdateCapture(double now) { SetCapture(display_.IsOpen() && mouse_.DriverInUse(now) && !mouseReleased_); }

  void SetCapture(bool capture) {
    if (capture == capturing_) return;
    capturing_ = capture;
    if (!capture) {
      mouse_.LetGo();
      mouse_.ForgetMotion();
    }
    if (display_.IsOpen()) SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
  }

  // Figures of the game loop's stretches: tick slots kept and frames shown while it ran.
  struct LoopFigures {
    double stretchStart = 0.0;
    double lastReturn = 0.0;
    std::int64_t stretchTicks = 0;  // ticks after the stretch's first
    long stretchFrames = 0;         // frames presented before the stretch began
    long framesAtReturn = 0;
    double bookedMs = 0.0;
    std::int64_t bookedTicks = 0;
    long bookedFrames = 0;

    void BookStretch() {
      if (lastReturn <= stretchStart) return;
      bookedMs += lastReturn - stretchStart;
      bookedTicks += stretchTicks;
      bookedFrames += framesAtReturn - stretchFrames;
      stretchTicks = 0;
      lastReturn = stretchStart;
    }
  };

  void PrintStats() {
    loop_.BookStretch();
    const double wall = Now() / 1000.0;
    const double loopSeconds = loop_.bookedMs / 1000.0;
    const auto perSecond = [](double count, double seconds) { return seconds > 0.0 ? count / seconds : 0.0; };
    std::fprintf(stderr,
                 "backend stats: ticks=%lld target=%d loop_seconds=%.3f ticks_per_second=%.3f resyncs=%lld "
                 "loop_frames_per_second=%.2f wall_seconds=%.3f frames=%ld frames_per_second=%.2f renderer=%s audio=%s\n",
                 static_cast<long long>(pacer_.Ticks()), pacer_.Rate(), loopSeconds,
                 perSecond(static_cast<double>(loop_.bookedTicks), loopSeconds),
                 static_cast<long long>(pacer_.Resyncs()),
                 perSecond(static_cast<double>(loop_.bookedFrames), loopSeconds), wall, display_.Frames(),
                 perSecond(static_cast<double>(display_.Frames()), wall), display_.RendererName(), audioOpened_ ? "on" : "off");
  }

  double origin_;
  TickPacer pacer_;
  bool fullscreen_;
  bool stats_ = false;
  bool shutDown_ = false;
  bool audioOpened_ = false;
  SdlDisplay display_;
  SdlAudio audio_;
  double lastEventPoll_ = -1.0e9;
  bool altText_ = false;
  double lastActivity_ = 0.0;  // the last input event; the run's start counts as one
  LoopFigures loop_;

  bool capturing_ = false;
  bool mouseReleased_ = false;
  HostMouse mouse_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(int ticksPerSecond, bool fullscreen) {
  return std::make_unique<SdlBackend>(ticksPerSecond, fullscreen);
}
