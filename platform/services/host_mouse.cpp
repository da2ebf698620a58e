// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/services/host_mouse.h"

#include <cmath>

#include "platform/devices/mouse_driver_feed.h"

namespace {
constexpr double kMouseInUseMs = 500.0;
}  // namespace

HostMouse::HostMouse(double minPressMs) : minPressMs_(minPressMs) {}

bool HostMouse::DriverInUse(double now) {
  const long calls = MouseDriverCallCount();
  // The time noted is when the new calls are noticed, not when they were made, so the answer is
  // only as fresh as the checks are frequent.
  if (calls != lastDriverCalls_) {
    lastDriverCalls_ = calls;
    lastDriverUse_ = now;
  }
  return now - lastDriverUse_ < kMouseInUseMs;
}

double HostMouse::DriverInUseUntil() const { return lastDriverUse_ + kMouseInUseMs; }

void HostMouse::Press(int bit, double now) {
  Button& button = buttons_[bit];
  button.held = true;
  // A new press cancels a release still waiting, so the driver sees one long press with no gap.
  button.releaseWaits = false;
  button.downMs = now;
  // The count at the press is the base from which FinishReleases measures the two polls.
  button.downCalls = MouseDriverCallCount();
  MouseDriverButton(bit, true);
}

void HostMouse::Release(int bit, double now) {
  Button& button = buttons_[bit];
  // A swallowed release is used up here and never reaches the driver; the next one counts again.
  if (button.swallowUp) {
    button.swallowUp = false;
  } else if (button.held) {
    button.releaseWaits = true;
    // A press that has already lasted long enough ends at once; otherwise a later call ends it.
    FinishReleases(now);
  }
}

void HostMouse::SwallowRelease(int bit) { buttons_[bit].swallowUp = true; }

bool HostMouse::TakeSwallowedRelease(int bit) {
  const bool waiting = buttons_[bit].swallowUp;
  buttons_[bit].swallowUp = false;
  return waiting;
}

// The program sees the buttons only when it polls the driver: a press is kept down
// until two driver calls later, and at least minPressMs.
void HostMouse::FinishReleases(double now) {
  for (int bit = 0; bit < 3; ++bit) {
    Button& button = buttons_[bit];
    if (!button.releaseWaits) continue;
    // Both conditions must hold: with a minimum of 30 ms, a press at 1000 with 7 calls made ends
    // no sooner than 1030, and not before the count is 9.
    if (now - button.downMs < minPressMs_ || MouseDriverCallCount() - button.downCalls < 2) continue;
    button.releaseWaits = false;
    button.held = false;
    MouseDriverButton(bit, false);
  }
}

// Covers only the time condition. The time may already be past while the release still waits for
// driver calls.
std::optional<double> HostMouse::NextReleaseDue() const {
  std::optional<double> due;
  for (const Button& button : buttons_) {
    if (!button.releaseWaits) continue;
    const double pressEnds = button.downMs + minPressMs_;
    if (!due || pressEnds < *due) due = pressEnds;
  }
  return due;
}

void HostMouse::LetGo() {
  for (int bit = 0; bit < 3; ++bit) {
    // Only held buttons are reported up, without waiting for the minimum press; then each button's
    // state goes back to its defaults.
    if (buttons_[bit].held) MouseDriverButton(bit, false);
    buttons_[bit] = Button{};
  }
}

void HostMouse::ForgetMotion() { moveX_ = moveY_ = 0.0; }

void HostMouse::Move(double dx, double dy, double scaleX, double scaleY) {
  moveX_ += dx * scaleX;
  moveY_ += dy * scaleY;
  // The driver takes whole steps, so the fraction is carried over: three moves of 0.4 send one
  // step and keep 0.2. Truncation treats both directions alike.
  const int x = static_cast<int>(std::trunc(moveX_));
  const int y = static_cast<int>(std::trunc(moveY_));
  moveX_ -= x;
  moveY_ -= y;
  if (x != 0 || y != 0) MouseDriverMove(x, y);
}
