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
#include <optional>
#include <string>
#include <utility>

#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/host/host_mouse.h"
#include "platform/host/mouse_buttons.h"
#include "platform/host/tick_pacer.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/mono_clock.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/screenshot_file.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_wait.h"
#include "platform/world/input_feed.h"

namespace {

// The longest a wait blocks without looking at anything (signals are taken in at the next look).
constexpr double kMaxBlockMs = 250.0;
// Events are polled at most this often when the program looks at its input in a tight loop.
constexpr double kEventPollMs = 0.25;
// A delay at least this long blocks in the event queue rather than sleeping.
constexpr int kLongWaitMs = 20;
// A waiting loop's pass waits at least this long (it may look at nothing that changes sooner).
constexpr double kIdleMs = 1.0;
// How long the window title tells of a screenshot.
constexpr double kTitleNoticeMs = 2000.0;
// How long the end of the run waits for the speaker to finish.
constexpr double kAudioDrainMs = 500.0;

// Backends alive in this process; SDL as a whole closes with the last one.
int& LiveBackends() {
  static int count = 0;
  return count;
}

class SdlBackend final : public Backend {
 public:
  SdlBackend(int ticksPerSecond, bool fullscreen, std::string shotFolder, std::string saveFolder)
      : origin_(MonotonicMs()),
        shotFolder_(std::move(shotFolder)),
        saveFolder_(std::move(saveFolder)),
        pacer_(ticksPerSecond),
        fullscreen_(fullscreen),
        // A press lasts at least two game ticks or 30 ms for the driver.
        mouse_(std::max(30.0, 2000.0 / pacer_.Rate())) {
    const char* stats = std::getenv("PRALLINO_BACKEND_STATS");
    stats_ = stats != nullptr && std::strcmp(stats, "1") == 0;
    // The program handles SIGINT, SIGTERM and SIGHUP itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "PRALLINO");
    InstallX11ErrorHandlers();  // before SDL's video, which keeps them and puts them back
    SDL_Init(0);
    ++LiveBackends();
    gamepads_.Open();
    audioOpened_ = audio_.Open();  // without a device the speaker stays silent
    if (!audioOpened_) std::fprintf(stderr, "%s\n", NoSoundLine(audio_.Failure()).c_str());
  }

  ~SdlBackend() override { Shutdown(); }

  int OpenDisplay(int width, int height) override {
    SDL_ClearError();
    const int result = display_.Open(width, height, fullscreen_);
    if (result == 0) WatchX11Window(display_.WindowId());  // a vanished window ends the run as a close does
    if (result == 0) display_.PresentIfDue(Now(), true);
    // Told after the text screens of the failed start-up, at the end of the run.
    displayFailure_.reset();
    if (result != 0) displayFailure_ = SDL_GetError();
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
    PassEnded();
    WaitUntil(due, false);
    loop_.lastReturn = Now();
    loop_.framesAtReturn = display_.Frames();
  }

  // Waits until an event comes in or something the program looks at is due (WakeBy: a script
  // line, a change of the time of day it read), a mouse button to let go, a frame.
  void Idle() override {
    PassEnded();
    const double now = Now();
    double due = std::min(wakeBy_, now + kMaxBlockMs);
    wakeBy_ = kNever;
    WaitUntil(std::max(due, now + kIdleMs), true);
  }

  void Sleep(double ms) override { WaitUntil(Now() + std::max(ms, 0.0), false); }

  void WakeBy(double ms) override { wakeBy_ = std::min(wakeBy_, ms); }

  void Pump() override {
    const double now = Now();
    if (now - lastEventPoll_ >= kEventPollMs) {
      lastEventPoll_ = now;
      ProcessEvents(now);
    } else {
      UpdateCapture(now);
      mouse_.FinishReleases(now);
    }
    Present(now);
  }

  void Tone(int hz) override { audio_.Tone(hz); }

  void Shutdown() override {
    if (shutDown_) return;
    shutDown_ = true;
    CloseDisplay();
    audio_.DrainAndClose(kAudioDrainMs);
    if (stats_) PrintStats();
    gamepads_.Close();
    if (displayFailure_) std::fprintf(stderr, "%s\n", NoDisplayLine(*displayFailure_).c_str());
    // A test may make the next backend before it lets go of this one.
    if (--LiveBackends() == 0) SDL_Quit();
  }

 private:
  static constexpr double kNever = 1.0e300;

  // A pass of one of the program's loops has ended: input taken in before the pass began
  // has had its effect on the screen, so the frame that shows it is due at once. Input
  // that came in during the pass is seen by the next one.
  void PassEnded() {
    if (inputBeforePass_) urgent_ = true;
    inputBeforePass_ = inputInPass_;
    inputInPass_ = false;
  }

  // Frames between passes may be urgent; one in the middle of a pass never is.
  void Present(double now, bool betweenPasses = false) {
    if (display_.PresentIfDue(now, betweenPasses && urgent_) && betweenPasses) urgent_ = false;
  }

  // Waits until the time due (ms since start), taking in events and showing frames meanwhile;
  // with untilInput it returns as soon as an event came in.
  void WaitUntil(double due, bool untilInput) {
    const long events = eventsTaken_;
    struct Waiting {
      bool& flag;
      explicit Waiting(bool& f) : flag(f) { flag = true; }
      ~Waiting() { flag = false; }
    } waiting(waiting_);
    for (;;) {
      const double now = Now();
      lastEventPoll_ = now;
      ProcessEvents(now);
      Present(now, true);
      if (now >= due || (untilInput && eventsTaken_ != events)) return;
      double wake = due;
      if (display_.PresentPending()) wake = std::min(wake, display_.NextPresentMs());
      // A button let go on the host waits for the program's polls: look again soon.
      if (const std::optional<double> release = mouse_.NextReleaseDue()) {
        wake = std::min(wake, std::max(now + kIdleMs, *release));
      }
      if (capturing_) wake = std::min(wake, mouse_.DriverInUseUntil());
      wake = std::min(wake, gamepads_.NextRepeatMs());
      if (titleNoticeUntil_) wake = std::min(wake, *titleNoticeUntil_);
      audio_.PauseWhenSilent();
      wake = std::min(std::max(wake, now), now + kMaxBlockMs);
      // The game loop's ticks sleep to the instant; waits for the player and long delays
      // block in the event queue, so that input (or the window) wakes the program at once.
      SDL_Event event;
      const int timeout = static_cast<int>(wake - now);
      if (display_.Interactive() && timeout >= 2 && (untilInput || timeout >= kLongWaitMs)) {
        // On X11 the program waits on the window's connection itself (platform/sdl/x11_wait.h).
        if (!WaitForX11Input(display_.WindowId(), timeout) && SDL_WaitEventTimeout(&event, timeout) != 0) {
          HandleEvent(event);
        }
      } else {
        SleepUntilMonotonic(origin_ + wake);
      }
    }
  }

  void ProcessEvents(double now) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    if (gamepads_.Repeat(now)) (waiting_ ? inputBeforePass_ : inputInPass_) = true;
    UpdateCapture(now);
    mouse_.FinishReleases(now);
    UpdateTitle(now);
  }

  // F12: the screen into the next free file of its folder, told in the window
  // title for a while; a failure is told on standard error too.
  void TakeScreenshot() {
    const Screenshot shot = SaveScreenshot(saveFolder_);
    if (shot.path.empty()) std::fprintf(stderr, "prallino: screenshot not saved: %s\n", shot.error.c_str());
    SDL_Window* window = SDL_GetWindowFromID(display_.WindowId());
    if (window == nullptr) return;
    if (!titleNoticeUntil_) normalTitle_ = SDL_GetWindowTitle(window);
    SDL_SetWindowTitle(window, ScreenshotTitle(normalTitle_, shot, shotFolder_).c_str());
    titleNoticeUntil_ = Now() + kTitleNoticeMs;
  }

  // Puts the usual title back once the notice has been up long enough.
  void UpdateTitle(double now) {
    if (!titleNoticeUntil_ || now < *titleNoticeUntil_) return;
    titleNoticeUntil_.reset();
    if (SDL_Window* window = SDL_GetWindowFromID(display_.WindowId())) SDL_SetWindowTitle(window, normalTitle_.c_str());
  }

  void HandleEvent(const SDL_Event& event) {
    ++eventsTaken_;
    const bool controller = gamepads_.HandleEvent(event, Now());  // opens, closes, types keys
    if (controller || event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT || event.type == SDL_MOUSEMOTION ||
        event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
      (waiting_ ? inputBeforePass_ : inputInPass_) = true;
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

  void HandleKey(const SDL_KeyboardEvent& key) {
    // The text event that follows belongs to this key.
    altText_ = AltCombination(SdlHostModifiers(key.keysym.mod));
    const KeyAction action = TranslateKeyDown(key.keysym.sym, key.keysym.mod);
    switch (action.kind) {
      case KeyAction::Kind::None:
      case KeyAction::Kind::Typed:  // its character comes as a text event
      case KeyAction::Kind::Swallowed:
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
        if (key.repeat == 0) TakeScreenshot();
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
  static int SdlButtonBit(Uint8 button) {
    switch (button) {
      case SDL_BUTTON_LEFT: return ButtonBit(MouseButton::Left);
      case SDL_BUTTON_RIGHT: return ButtonBit(MouseButton::Right);
      case SDL_BUTTON_MIDDLE: return ButtonBit(MouseButton::Middle);
      default: return -1;
    }
  }

  void HandleButton(const SDL_MouseButtonEvent& button) {
    const int bit = SdlButtonBit(button.button);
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
  // It is scaled here, in one division, and handed on as screen pixels.
  void MoveMouse(int xrel, int yrel) {
    const FitRect picture = display_.PictureInWindow();
    if (picture.w <= 0 || picture.h <= 0) return;
    mouse_.Move(xrel * static_cast<double>(ScreenWidthOrDefault()) / picture.w,
                yrel * static_cast<double>(ScreenHeightOrDefault()) / picture.h, 1.0, 1.0);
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
                 "loop_frames_per_second=%.2f wall_seconds=%.3f frames=%ld frames_per_second=%.2f renderer=%s audio=%s "
                 "audio_samples_per_second=%.1f\n",
                 static_cast<long long>(pacer_.Ticks()), pacer_.Rate(), loopSeconds,
                 perSecond(static_cast<double>(loop_.bookedTicks), loopSeconds),
                 static_cast<long long>(pacer_.Resyncs()),
                 perSecond(static_cast<double>(loop_.bookedFrames), loopSeconds), wall, display_.Frames(),
                 perSecond(static_cast<double>(display_.Frames()), wall), display_.RendererName(), audioOpened_ ? "on" : "off",
                 audio_.SamplesPerSecond());
  }

  double origin_;
  std::string shotFolder_;  // where the title says a screenshot went; empty: the current folder
  std::string saveFolder_;  // where a screenshot goes
  TickPacer pacer_;
  bool fullscreen_;
  bool stats_ = false;
  bool shutDown_ = false;
  bool audioOpened_ = false;
  std::optional<std::string> displayFailure_;  // SDL's reason when the window could not be opened
  std::optional<double> titleNoticeUntil_;  // while the title tells of a screenshot
  std::string normalTitle_;
  SdlDisplay display_;
  SdlAudio audio_;
  Gamepads gamepads_;
  double lastEventPoll_ = -1.0e9;
  bool altText_ = false;
  long eventsTaken_ = 0;
  bool waiting_ = false;           // inside a wait, between two passes of the program
  bool inputBeforePass_ = false;   // input the coming (or current) pass sees
  bool inputInPass_ = false;       // input that came in during a pass: the next one sees it
  bool urgent_ = false;            // the program has reacted to input: its frame is shown at once
  double wakeBy_ = kNever;  // something the program looks at is due then
  LoopFigures loop_;

  bool capturing_ = false;
  bool mouseReleased_ = false;
  HostMouse mouse_;  // buttons held for the driver, releases that wait, motion's fractions
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(int ticksPerSecond, bool fullscreen, std::string shotFolder,
                                        std::string saveFolder) {
  return std::make_unique<SdlBackend>(ticksPerSecond, fullscreen, std::move(shotFolder), std::move(saveFolder));
}
