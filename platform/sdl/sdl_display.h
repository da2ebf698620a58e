// SPDX-License-Identifier: GPL-2.0-or-later
// The window that shows the graphics screen: 4:3, scaled to fit with black bars,
// sharp (whole-pixel enlargement, then one smoothing pass down to the final size).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl/display_fit.h"
#include "platform/sdl/sharp_scaler.h"

// Whether the video driver SDL picked is a real display. The offscreen and dummy
// drivers count only when SDL_VIDEODRIVER asked for a driver on purpose.
bool VideoDriverUsable(const char* driver, bool driverRequested);

class SdlDisplay {
 public:
  SdlDisplay() = default;
  ~SdlDisplay();
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // Opens the window for a width x height screen; grOk, or grNotDetected without a display.
  int Open(int width, int height, bool fullscreen);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  Uint32 WindowId() const { return windowId_; }

  void ToggleFullscreen();
  // Window events: size, exposure, display changes.
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // The renderer's textures were lost; draw everything again.
  void Invalidate();

  // Presents the screen when its pixels changed (or the window needs it) and a
  // refresh period has passed since the last frame. True when it presented.
  bool PresentIfDue(double nowMs);
  // A frame waits for its refresh slot; NextPresentMs says when that comes.
  bool PresentPending();
  double NextPresentMs() const { return lastPresentMs_ + refreshMs_; }

  // The picture's rectangle in window coordinates (for mouse scaling).
  FitRect PictureInWindow() const;
  long Frames() const { return frames_; }
  // The SDL renderer in use ("none" before the window opens).
  const char* RendererName() const { return rendererName_; }

 private:
  void UpdateRefresh();
  enum class Upload { NoPicture, Unchanged, Changed };
  // Brings the texture up to the graphics screen, for a picture at dest.
  Upload UploadScreen(const FitRect& dest);
  // Draws the window: the picture (if there is one) at dest, black around it.
  void Draw(bool picture, const FitRect& dest);
  // Whether the picture is enlarged here rather than by the renderer.
  bool ScaleHere(int w, int h, const FitRect& dest) const;
  // (Re)creates a streaming texture of w x h; true when it is new (its content is undefined).
  bool MakeTexture(SDL_Texture*& texture, FitSize& size, int w, int h);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;   // the framebuffer in true colour
  SDL_Texture* sharp_ = nullptr;    // whole-multiple enlargement of it
  SDL_Texture* scaled_ = nullptr;   // the picture at its final size, scaled here
  FitSize scaledSize_{};
  SharpScaler scaler_;
  bool softwareRenderer_ = false;
  bool scaledHere_ = false;         // scaled_ (not screen_) holds the picture
  bool partial_ = false;            // the last upload changed only changedRows_ of the picture
  std::pair<int, int> changedRows_{0, -1};
  FitSize screenSize_{};
  FitSize sharpSize_{};
  FitSize maxTexture_{4096, 4096};
  bool targets_ = false;            // the renderer can draw into textures
  Uint32 windowId_ = 0;

  std::vector<std::uint8_t> shown_;  // the screen as the texture holds it
  std::uint64_t uploadedVersion_ = 0;
  bool uploaded_ = false;
  bool sharpValid_ = false;
  bool needsFrame_ = true;          // the window must be drawn whatever the pixels do
  std::uint64_t shownVersion_ = 0;
  double lastPresentMs_ = -1.0e9;
  double refreshMs_ = 1000.0 / 60.0;
  long frames_ = 0;
  const char* rendererName_ = "none";
};
