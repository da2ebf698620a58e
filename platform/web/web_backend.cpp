// SPDX-License-Identifier: GPL-2.0-or-later
// The browser backend. The program runs as it does natively: its loops block in
// Pace, Idle and Sleep, which yield to the browser (Asyncify) until the time is
// due or an input event arrives. The page's events are taken in by the handlers
// below while the program waits.
#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/devices/keyboard_feed.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/services/host_mouse.h"
#include "platform/web/dom_keys.h"
#include "platform/web/web_page.h"
#include "platform/world/input_feed.h"

namespace {

constexpr const char* kCanvas = "#screen";
// A waiting loop's pass waits a millisecond while the player is doing something,
// and longer after this long without input (an input event ends the wait at once),
// so that a page waiting for the player costs next to nothing.
constexpr double kActiveMs = 1000.0;
constexpr double kQuietIdleMs = 100.0;
// The screen goes to the canvas at most this often (the page shows it at its refresh rate).
constexpr double kPresentMs = 1000.0 / 60.0;
// A game loop that has fallen behind catches up without yielding, but not for longer than this.
constexpr double kMaxBusyMs = 50.0;
// More than this behind the tick slots, the pacing starts a new series.
constexpr double kResyncMs = 100.0;
// While the page is hidden the clock stands still; waits are cut into pieces this long.
constexpr double kHiddenWaitMs = 250.0;
// A touch that moves less than this (page pixels, summed) before it ends is a tap.
constexpr long kTapSlop = 12;

class WebBackend;

// The backend the page's calls reach (there is one per run).
struct PageLink {
  WebBackend* backend = nullptr;
};
PageLink Page;

class WebBackend final : public Backend {
 public:
  explicit WebBackend(int ticksPerSecond)
      : periodMs_(1000.0 / std::max(1, ticksPerSecond)),
        origin_(emscripten_get_now()),
        // A press lasts at least two game ticks or 30 ms for the driver.
        mouse_(std::max(30.0, 2.0 * periodMs_)) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnKeyDown);
    emscripten_set_mousedown_callback(kCanvas, this, true, OnMouseButton);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouseButton);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouseMove);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnPointerLockChange);
    emscripten_set_pointerlockerror_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnPointerLockError);
    emscripten_set_visibilitychange_callback(this, true, OnVisibilityChange);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnBlur);
    emscripten_set_touchstart_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, OnTouch);
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) {
      hidden_ = true;
      hiddenSince_ = origin_;
    }
    Page.backend = this;
  }

  ~WebBackend() override {
    Shutdown();
    if (Page.backend == this) Page.backend = nullptr;
  }

  // The tab is closing: the program stops as when the window is closed (the emergency stop,
  // which saves the game in progress), and no wait waits any more, so that it reaches its
  // end before the page is gone.
  void Closing() {
    closing_ = true;
    RequestQuit();
  }

  int OpenDisplay(int width, int height) override {
    prallino_open_display(width, height);
    open_ = true;
    shownVersion_ = ScreenVersion() - 1;
    shown_.clear();
    Present();
    return 0;
  }

  void CloseDisplay() override {
    if (!open_) return;
    SetLock(false);
    open_ = false;
    prallino_close_display();
  }

  // The page's clock less the time it was hidden.
  double Now() override { return (hidden_ ? hiddenSince_ : emscripten_get_now()) - origin_ - hiddenTotal_; }

  // Tick n of a series lies at start + n * period, worked out from n itself, so no rounding
  // accumulates; a late wake-up is caught up by the next slots, which are then due at once.
  void Pace() override {
    const double now = Now();
    const double next = seriesStart_ + static_cast<double>(seriesTicks_ + 1) * periodMs_;
    if (seriesTicks_ < 0 || now - next > kResyncMs) {
      seriesStart_ = now;
      seriesTicks_ = 0;
    } else {
      ++seriesTicks_;
    }
    WaitUntil(seriesStart_ + static_cast<double>(seriesTicks_) * periodMs_);
  }

  // WakeBy is left at the default: the time of day's hint falls due every hundredth, and a
  // quiet page woken that often costs several times the CPU of the 100 ms passes.
  void Idle() override {
    const double now = Now();
    WaitUntil(now + (now - lastActivity_ < kActiveMs ? 1.0 : kQuietIdleMs));
  }

  void Sleep(double ms) override { WaitUntil(Now() + std::max(ms, 0.0)); }

  // The events come in through the handlers; here the mouse is looked after and the screen shown.
  void Pump() override {
    const double now = Now();
    mouse_.DriverInUse(now);  // notes the program's calls as they come, for the next touch or click
    UpdateLock(now);
    mouse_.FinishReleases(now);
    PresentIfDue();
  }

  void Tone(int hz) override { prallino_tone(hz); }

  void Shutdown() override {
    if (shutDown_) return;
    shutDown_ = true;
    CloseDisplay();
    prallino_tone(0);
    emscripten_html5_remove_all_event_listeners();
  }

 private:
  // Yields to the browser until the time due, showing frames meanwhile.
  void WaitUntil(double due) {
    for (;;) {
      if (closing_) return;
      const double now = Now();
      UpdateLock(now);
      mouse_.FinishReleases(now);
      PresentIfDue();
      if (now >= due && !hidden_) {
        if (emscripten_get_now() - lastYield_ > kMaxBusyMs) Yield(0.0);
        return;
      }
      double ms = hidden_ ? kHiddenWaitMs : due - now;
      if (open_ && ScreenVersion() != shownVersion_) {
        ms = std::min(ms, std::max(0.0, lastPresent_ + kPresentMs - emscripten_get_now()));
      }
      Yield(ms);
    }
  }

  void Yield(double ms) {
    prallino_wait(ms);
    lastYield_ = emscripten_get_now();
  }

  void PresentIfDue() {
    if (!open_ || ScreenVersion() == shownVersion_) return;
    if (emscripten_get_now() - lastPresent_ < kPresentMs) return;
    Present();
  }

  // Converts and hands over only the rows that changed since the last frame (the clock's
  // second is a few rows), so a quiet screen costs next to nothing.
  void Present() {
    if (!open_) return;
    const int width = ScreenWidth();
    const int height = ScreenHeight();
    const std::vector<std::uint8_t>& pixels = ScreenPixels();
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0 || pixels.size() < size) return;
    shownVersion_ = ScreenVersion();
    lastPresent_ = emscripten_get_now();
    int first = 0;
    int last = height;
    if (shown_.size() == size && rgba_.size() == size) {
      const auto row = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        return std::equal(pixels.begin() + at, pixels.begin() + at + width, shown_.begin() + at);
      };
      while (first < height && row(first)) ++first;
      if (first == height) return;
      while (last > first && row(last - 1)) --last;
    }
    shown_.assign(pixels.begin(), pixels.begin() + size);
    rgba_.resize(size);
    for (std::size_t i = static_cast<std::size_t>(first) * width; i < static_cast<std::size_t>(last) * width; ++i) {
      const std::uint32_t c = kPalette[pixels[i] & 15];
      // Canvas pixels are R, G, B, A in memory: little-endian 0xAABBGGRR.
      rgba_[i] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
    prallino_present(rgba_.data(), width, height, first, last);
  }

  void Activity() {
    lastActivity_ = Now();
    prallino_wake();
  }

  // ---- Keyboard

  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebBackend*>(self)->HandleKey(*e) ? EM_TRUE : EM_FALSE;
  }

  bool HandleKey(const EmscriptenKeyboardEvent& e) {
    const DomKeyAction action = TranslateDomKey(e.key, {e.ctrlKey != 0, e.shiftKey != 0, e.altKey != 0, e.metaKey != 0});
    switch (action.kind) {
      case DomKeyAction::Kind::None:
        return false;
      case DomKeyAction::Kind::Ordinary:
        PushKey(action.code);
        break;
      case DomKeyAction::Kind::Extended:
        PushExtendedKey(action.code);
        break;
      case DomKeyAction::Kind::Swallowed:
        break;
      case DomKeyAction::Kind::Break:
        if (!e.repeat) RequestBreak();
        break;
      case DomKeyAction::Kind::ToggleFullscreen:
        if (!e.repeat) prallino_toggle_fullscreen();
        break;
      case DomKeyAction::Kind::ReleaseMouse:
        if (!e.repeat) SetLock(false);
        break;
    }
    Activity();
    return true;
  }

  // ---- Mouse

  static int ButtonBit(unsigned short button) {
    switch (button) {
      case 0: return 0;  // left
      case 2: return 1;  // right
      case 1: return 2;  // middle
      default: return -1;
    }
  }

  static EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* e, void* self) {
    return static_cast<WebBackend*>(self)->HandleButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, *e) ? EM_TRUE : EM_FALSE;
  }

  bool HandleButton(bool down, const EmscriptenMouseEvent& e) {
    const int bit = ButtonBit(e.button);
    const double now = Now();
    if (bit < 0 || !open_ || !mouse_.DriverInUse(now)) return false;
    Activity();
    if (!captured_) {
      // A click on the screen takes the mouse; the click itself is not the game's.
      if (down) {
        mouse_.SwallowRelease(bit);
        RequestLock();
        return true;
      }
      return mouse_.TakeSwallowedRelease(bit);  // the release of that click, before the lock came
    }
    if (down) {
      mouse_.Press(bit, now);
    } else {
      mouse_.Release(bit, now);
    }
    return true;
  }

  static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    if (!backend->captured_) return EM_FALSE;
    backend->MoveMouse(e->movementX, e->movementY);
    backend->Activity();
    return EM_TRUE;
  }

  // Motion in page pixels becomes motion in screen pixels, keeping the fractions.
  void MoveMouse(long dx, long dy) {
    double w = 0.0, h = 0.0;
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0) return;
    mouse_.Move(static_cast<double>(dx), static_cast<double>(dy), ScreenWidth() / w, ScreenHeight() / h);
  }

  // The browser grants Pointer Lock only for a click; it is let go when the driver is no longer used.
  void UpdateLock(double now) {
    if (captured_ && (!open_ || !mouse_.DriverInUse(now))) SetLock(false);
  }

  void RequestLock() {
    if (lockRefused_) {
      // No Pointer Lock in this browser: the pointer's motion over the page moves the mouse.
      SetCaptured(true);
      return;
    }
    emscripten_request_pointerlock(kCanvas, EM_FALSE);
  }

  void SetLock(bool lock) {
    if (!lock) {
      if (locked_) emscripten_exit_pointerlock();
      SetCaptured(false);
    }
  }

  void SetCaptured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    if (!captured) {
      mouse_.LetGo();
      mouse_.ForgetMotion();
    }
  }

  static EM_BOOL OnPointerLockChange(int, const EmscriptenPointerlockChangeEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->locked_ = e->isActive != 0;
    // Let go by the browser (ESC): the next click on the screen takes the mouse again.
    backend->SetCaptured(backend->locked_);
    return EM_FALSE;
  }

  static EM_BOOL OnPointerLockError(int, const void*, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->lockRefused_ = true;
    backend->SetCaptured(true);
    return EM_FALSE;
  }

  // ---- Touch: the first finger on the screen is the mouse, moved by how far it moves (as
  // the mouse under Pointer Lock), and a tap is a click of the left button. Where the
  // program does not read the mouse, a tap brings up the on-screen keyboard instead.

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (t.isChanged) backend->HandleTouch(type, t);
    }
    return EM_TRUE;  // no mouse events made of it, no scrolling or zooming
  }

  void HandleTouch(int type, const EmscriptenTouchPoint& t) {
    const double now = Now();
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (touching_) return;
      touching_ = true;
      touchId_ = t.identifier;
      touchX_ = t.clientX;
      touchY_ = t.clientY;
      touchPath_ = 0;
      Activity();
      return;
    }
    if (!touching_ || t.identifier != touchId_) return;
    const long dx = t.clientX - touchX_;
    const long dy = t.clientY - touchY_;
    touchX_ = t.clientX;
    touchY_ = t.clientY;
    touchPath_ += std::abs(dx) + std::abs(dy);
    const bool driver = open_ && mouse_.DriverInUse(now);
    if (driver && (dx != 0 || dy != 0)) MoveMouse(dx, dy);
    Activity();
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) return;
    touching_ = false;
    if (type != EMSCRIPTEN_EVENT_TOUCHEND || touchPath_ >= kTapSlop) return;
    if (driver) {
      // The keyboard goes first: the blur of its field lets go of the mouse's buttons.
      prallino_touch_keyboard(0);
      mouse_.Press(0, now);
      mouse_.Release(0, now);
    } else if (open_) {
      prallino_touch_keyboard(1);
    }
  }

  // ---- The page

  static EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    const bool hidden = e->hidden != 0;
    if (hidden == backend->hidden_) return EM_FALSE;
    const double now = emscripten_get_now();
    if (hidden) {
      backend->hiddenSince_ = now;
      backend->mouse_.LetGo();
    } else {
      backend->hiddenTotal_ += now - backend->hiddenSince_;
    }
    backend->hidden_ = hidden;
    prallino_audio_pause(hidden ? 1 : 0);
    prallino_wake();
    return EM_FALSE;
  }

  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebBackend*>(self)->mouse_.LetGo();
    return EM_FALSE;
  }

  double periodMs_;
  double origin_;
  bool hidden_ = false;
  double hiddenSince_ = 0.0;
  double hiddenTotal_ = 0.0;
  double seriesStart_ = 0.0;
  std::int64_t seriesTicks_ = -1;
  double lastYield_ = 0.0;
  double lastActivity_ = 0.0;  // the last input event; the run's start counts as one
  bool shutDown_ = false;
  bool closing_ = false;

  bool open_ = false;
  std::uint64_t shownVersion_ = 0;
  double lastPresent_ = -1.0e9;
  std::vector<std::uint8_t> shown_;   // the palette numbers in the canvas
  std::vector<std::uint32_t> rgba_;

  bool locked_ = false;
  bool lockRefused_ = false;
  bool captured_ = false;
  HostMouse mouse_;

  bool touching_ = false;  // a finger is down and is the mouse
  long touchId_ = 0;
  long touchX_ = 0, touchY_ = 0;
  long touchPath_ = 0;     // how far it has moved, page pixels
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void prallino_page_closing() {
  if (Page.backend != nullptr) Page.backend->Closing();
}

std::unique_ptr<Backend> MakeWebBackend(int ticksPerSecond) { return std::make_unique<WebBackend>(ticksPerSecond); }

void ShowProgramEnd(int exitCode) { prallino_program_ended(exitCode); }
