// SPDX-License-Identifier: GPL-2.0-or-later
// The host's mouse as the real backends feed it to the mouse driver: whether the
// program is using the driver, presses kept down until the program has polled
// them, the release of a click that was the backend's own, and motion in host
// pixels turned into screen pixels without losing the fractions.
#pragma once

#include <cstdint>
#include <optional>

class HostMouse {
 public:
  // minPressMs: the shortest press the driver reports (a quick tap is not lost between polls).
  explicit HostMouse(double minPressMs);

  // The driver counts as in use while the program keeps calling it (until 500 ms after the last call).
  bool DriverInUse(double now);
  // When the driver stops counting as in use, unless the program calls it again (as of the last DriverInUse).
  double DriverInUseUntil() const;

  // A host button (bit 0 left, 1 right, 2 middle) went down: the driver sees it at once.
  void Press(int bit, double now);
  // It went up: the driver lets go once the program has had the chance to see the press.
  void Release(int bit, double now);
  // The next release of this button belongs to a click the backend kept for itself.
  void SwallowRelease(int bit);
  // True (once) when such a release was waiting; it is not passed on.
  bool TakeSwallowedRelease(int bit);
  // Lets go of the releases that are due; call whenever the program may have polled.
  void FinishReleases(double now);
  // The earliest time a waiting release can be let go (its press has lasted long enough), if one waits;
  // it also waits for the program's polls, so a wait should look again from then on.
  std::optional<double> NextReleaseDue() const;
  // Lets go of every button at once (the mouse is let go, or the window lost the focus).
  void LetGo();
  // Forgets the fractions of motion not yet passed on.
  void ForgetMotion();

  // Motion by dx, dy host pixels, scaleX and scaleY screen pixels per host pixel.
  void Move(double dx, double dy, double scaleX, double scaleY);

 private:
  struct Button {
    bool held = false;          // pressed for the driver
    bool releaseWaits = false;  // let go on the host, not yet for the driver
    bool swallowUp = false;     // the release belongs to the backend's own click
    double downMs = 0.0;
    long downCalls = 0;
  };
  Button buttons_[3];
  double minPressMs_;
  long lastDriverCalls_ = 0;
  double lastDriverUse_ = -1.0e9;
  double moveX_ = 0.0, moveY_ = 0.0;
};
