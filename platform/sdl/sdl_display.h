// SPDX-License-Identifier: GPL-2.0-or-later
// The window that shows the graphics screen: 4:3, scaled to fit with black bars,
// sharp (whole-pixel enlargement, then one smoothing pass down to the final size).
// Where there is no graphics hardware the picture is scaled here and written into
// the window's own pixels, and only the changed rectangles are sent; otherwise a
// hardware renderer enlarges a texture of the screen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/host/shown_screen.h"
#include "platform/sdl/display_fit.h"
#include "platform/sdl/sharp_scaler.h"

// Whether the video driver SDL picked is a real display. The offscreen and dummy
// drivers count only when SDL_VIDEODRIVER asked for a driver on purpose.
bool VideoDriverUsable(const char* driver, bool driverRequested);

// Whether a window on this video driver should be drawn on the processor into its own
// pixels rather than through a hardware renderer: for drivers that draw into memory, and
// where no graphics device (a DRI render node or an NVIDIA device) exists, so OpenGL
// could only be emulated in software. renderDriver is SDL_RENDER_DRIVER: a hardware renderer
// asked for by name is always used; SDL's software one is drawn as on the processor.
bool DrawOnProcessor(const char* videoDriver, const char* renderDriver, bool graphicsDevice);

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
  // True when the driver has an event queue that can wake a waiting thread (a real display).
  bool Interactive() const { return window_ != nullptr && interactive_; }

  void ToggleFullscreen();
  // Window events: size, exposure, display changes.
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // The renderer's textures were lost; draw everything again.
  void Invalidate();

  // Presents the screen when its pixels changed (or the window needs it): at once when
  // nothing was presented yet in the current refresh period, or when urgent (input the
  // program has reacted to); otherwise at the start of the next period. True when it presented.
  bool PresentIfDue(double nowMs, bool urgent = false);
  // Something waits to be presented; NextPresentMs says when its refresh period begins.
  bool PresentPending() const;
  double NextPresentMs() const;

  // The picture's rectangle in window coordinates (for mouse scaling).
  FitRect PictureInWindow() const;
  long Frames() const { return frames_; }
  // The SDL renderer in use ("surface" when drawing into the window's pixels, "none" before the window opens).
  const char* RendererName() const { return rendererName_; }

 private:
  void UpdateRefresh();
  // Takes the graphics library's marks into shown_ (bands_: what changed since the last
  // frame). False when there is no screen to show.
  bool TakeChanges();
  void FullFrameNeeded();
  // The processor path: draws into the window surface and sends the changed rectangles.
  bool PresentSurface();
  // The renderer path: uploads the changed rows into the screen texture and draws the window.
  bool PresentRenderer();
  void DrawRenderer(bool picture, const FitRect& dest);
  // (Re)creates a streaming texture of w x h; true when it is new (its content is undefined).
  bool MakeTexture(SDL_Texture*& texture, FitSize& size, int w, int h);

  SDL_Window* window_ = nullptr;
  bool onProcessor_ = false;
  bool interactive_ = false;
  // The renderer path.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // the framebuffer in true colour
  SDL_Texture* sharp_ = nullptr;   // whole-multiple enlargement of it
  FitSize screenSize_{};
  FitSize sharpSize_{};
  FitSize maxTexture_{4096, 4096};
  bool targets_ = false;  // the renderer can draw into textures
  bool sharpValid_ = false;
  // The processor path.
  SharpScaler scaler_;
  SDL_Surface* scratch_ = nullptr;  // the picture in ARGB8888 for window surfaces of another format
  FitSize surfaceSize_{};

  Uint32 windowId_ = 0;
  SDL_Rect windowed_{};  // the window's place before full screen
  ShownScreen shown_;      // the screen as the window shows it
  bool fullFrame_ = true;  // the whole window must be drawn, whatever the pixels do
  std::vector<ScreenBand> bands_;
  std::vector<SDL_Rect> rects_;
  long lastPeriod_ = -1;  // the refresh period of the last present
  double refreshMs_ = 1000.0 / 60.0;
  long frames_ = 0;
  const char* rendererName_ = "none";
};
