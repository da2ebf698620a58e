// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/graphics/graphics.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/window_icon.h"

namespace {

bool MemoryDriver(const char* driver) {
  return driver != nullptr && (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0);
}

// True when an OpenGL renderer runs on a rasterizer in software (llvmpipe and its
// kin): drawing through it costs far more processor time than SDL's own software renderer.
bool SoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  if (name == nullptr) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, soft) != nullptr) return true;
  }
  return false;
}

// The renderer for the window. No vsync: presenting must never block the game loop;
// frames are paced by the refresh period instead. A renderer named in SDL_RENDER_DRIVER
// is taken as asked; otherwise a hardware renderer, or SDL's software renderer where
// there is no graphics hardware to use (or nothing is shown at all).
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked != nullptr && *asked != '\0') return SDL_CreateRenderer(window, -1, 0);
  if (!MemoryDriver(SDL_GetCurrentVideoDriver())) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr && !SoftwareOpenGl(renderer)) return renderer;
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  }
  // Straight into the window's own pixels, not through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool VideoDriverUsable(const char* driver, bool driverRequested) {
  if (driverRequested) return true;
  return driver != nullptr && !MemoryDriver(driver);
}

SdlDisplay::~SdlDisplay() { Close(); }

int SdlDisplay::Open(int width, int height, bool fullscreen) {
  if (window_ != nullptr) {
    needsFrame_ = true;
    return grOk;
  }
  int initialised = 0;
  {
    QuietStderr quiet;
    initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (initialised != 0) return grNotDetected;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (!VideoDriverUsable(SDL_GetCurrentVideoDriver(), requested != nullptr && *requested != '\0')) {
    // SDL found no display and fell back to drawing into memory: nobody would see the game.
    SDL_SetError("SDL found only its %s driver", SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return grNotDetected;
  }

  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const FitSize size = InitialWindowSize(usable.w, usable.h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("PRALLINO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
  if (window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return grNotDetected;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SetWindowIcon(window_);
  renderer_ = CreateRenderer(window_);
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return grNotDetected;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  rendererName_ = info.name != nullptr ? info.name : "unknown";
  softwareRenderer_ = std::strcmp(rendererName_, "software") == 0;
  maxTexture_ = {info.max_texture_width > 0 ? info.max_texture_width : 4096,
                 info.max_texture_height > 0 ? info.max_texture_height : 4096};
  windowId_ = SDL_GetWindowID(window_);
  MakeTexture(screen_, screenSize_, width, height);  // the screen the program is about to draw
  UpdateRefresh();
  needsFrame_ = true;
  uploaded_ = false;
  sharpValid_ = false;
  lastPresentMs_ = -1.0e9;
  SDL_StartTextInput();
  return grOk;
}

void SdlDisplay::Close() {
  if (window_ == nullptr) return;
  SDL_StopTextInput();
  for (SDL_Texture* texture : {sharp_, screen_, scaled_}) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  sharp_ = screen_ = scaled_ = nullptr;
  screenSize_ = scaledSize_ = sharpSize_ = {};
  renderer_ = nullptr;
  window_ = nullptr;
  windowId_ = 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needsFrame_ = true;
}

void SdlDisplay::HandleWindowEvent(const SDL_WindowEvent& event) {
  if (event.windowID != windowId_) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      needsFrame_ = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      UpdateRefresh();
      needsFrame_ = true;
      break;
    default:
      break;
  }
}

void SdlDisplay::Invalidate() {
  uploaded_ = false;
  sharpValid_ = false;
  needsFrame_ = true;
}

void SdlDisplay::UpdateRefresh() {
  refreshMs_ = 1000.0 / 60.0;
  const int index = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
    refreshMs_ = 1000.0 / mode.refresh_rate;
  }
}

bool SdlDisplay::PresentPending() { return window_ != nullptr && (needsFrame_ || ScreenVersion() != shownVersion_); }

bool SdlDisplay::PresentIfDue(double nowMs) {
  if (!PresentPending()) return false;
  if (nowMs < lastPresentMs_ + refreshMs_) return false;
  shownVersion_ = ScreenVersion();
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const FitRect dest = FitFourThree(outW, outH);
  const Upload upload = UploadScreen(dest);
  // Drawing the same pixels again (the ball redrawn where it was) needs no new frame.
  if (upload == Upload::Unchanged && !needsFrame_) return false;
  Draw(upload != Upload::NoPicture, dest);
  lastPresentMs_ = nowMs;
  needsFrame_ = false;
  ++frames_;
  return true;
}

FitRect SdlDisplay::PictureInWindow() const {
  if (window_ == nullptr) return {};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return FitFourThree(w, h);
}

bool SdlDisplay::ScaleHere(int w, int h, const FitRect& dest) const {
  if (!softwareRenderer_ || dest.w <= 0 || dest.h <= 0) return false;
  const FitSize sharp = IntermediateSize(w, h, dest);
  return sharp.w != dest.w || sharp.h != dest.h;
}

bool SdlDisplay::MakeTexture(SDL_Texture*& texture, FitSize& size, int w, int h) {
  if (texture != nullptr && size.w == w && size.h == h) return false;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  size = {w, h};
  return true;
}

SdlDisplay::Upload SdlDisplay::UploadScreen(const FitRect& dest) {
  if (!GraphicsOpen()) return Upload::NoPicture;
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  const auto& pixels = ScreenPixels();
  const std::size_t rowBytes = static_cast<std::size_t>(w);
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(h);
  if (w <= 0 || h <= 0 || pixels.size() < bytes) return Upload::NoPicture;

  // With SDL's software renderer the picture is enlarged here, at its final size;
  // otherwise the renderer enlarges the screen texture.
  const bool here = ScaleHere(w, h, dest);
  bool full = !uploaded_ || shown_.size() != bytes || here != scaledHere_;
  if (here) {
    full = MakeTexture(scaled_, scaledSize_, dest.w, dest.h) || full;
    if (!scaler_.ConfiguredFor(w, h, dest.w, dest.h)) {
      scaler_.Configure(w, h, dest.w, dest.h);
      full = true;
    }
    if (scaled_ == nullptr) return Upload::NoPicture;
  } else {
    full = MakeTexture(screen_, screenSize_, w, h) || full;
    if (screen_ == nullptr) return Upload::NoPicture;
  }
  const std::uint64_t version = ScreenVersion();
  if (!full && version == uploadedVersion_) return Upload::Unchanged;
  partial_ = !full;

  // Only the rows that differ from the picture in the texture are converted and sent.
  int first = 0;
  int last = h - 1;
  if (!full) {
    while (first < h && std::memcmp(&pixels[first * rowBytes], &shown_[first * rowBytes], rowBytes) == 0) ++first;
    if (first == h) {
      uploadedVersion_ = version;
      return Upload::Unchanged;
    }
    while (last > first && std::memcmp(&pixels[last * rowBytes], &shown_[last * rowBytes], rowBytes) == 0) --last;
  }
  Uint32 colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | kPalette[i];
  void* target = nullptr;
  int pitch = 0;
  if (here) {
    const auto [from, to] = scaler_.OutputRows(first, last);
    changedRows_ = {from, to};
    if (from <= to) {
      const SDL_Rect rows{0, from, dest.w, to - from + 1};
      if (SDL_LockTexture(scaled_, &rows, &target, &pitch) != 0) return Upload::NoPicture;
      scaler_.Scale(pixels.data(), colours, first, last, static_cast<Uint32*>(target), pitch / 4);
      SDL_UnlockTexture(scaled_);
    }
  } else {
    const SDL_Rect rows{0, first, w, last - first + 1};
    // The picture rows these screen rows cover (the renderer enlarges them).
    changedRows_ = {first * dest.h / h, ((last + 1) * dest.h + h - 1) / h - 1};
    if (SDL_LockTexture(screen_, &rows, &target, &pitch) != 0) return Upload::NoPicture;
    for (int y = first; y <= last; ++y) {
      auto* out =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(target) + static_cast<std::ptrdiff_t>(y - first) * pitch);
      const std::uint8_t* in = &pixels[static_cast<std::size_t>(y) * rowBytes];
      for (int x = 0; x < w; ++x) out[x] = colours[in[x] & 15];
    }
    SDL_UnlockTexture(screen_);
    sharpValid_ = false;
  }
  shown_.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
  uploadedVersion_ = version;
  uploaded_ = true;
  scaledHere_ = here;
  return Upload::Changed;
}

void SdlDisplay::Draw(bool picture, const FitRect& dest) {
  const SDL_Rect destRect{dest.x, dest.y, dest.w, dest.h};
  SDL_Texture* shown = scaledHere_ ? scaled_ : screen_;

  if (picture && !scaledHere_ && targets_) {
    // Whole-pixel enlargement into a texture, then one smoothing pass down to the picture size.
    const FitSize sharp = IntermediateSize(screenSize_.w, screenSize_.h, dest);
    const bool exact = sharp.w == dest.w && sharp.h == dest.h;
    if (!exact && sharp.w <= maxTexture_.w && sharp.h <= maxTexture_.h) {
      if (sharp_ == nullptr || sharpSize_ != sharp) {
        if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sharp.w, sharp.h);
        if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
        sharpSize_ = sharp;
        sharpValid_ = false;
      }
      if (sharp_ != nullptr) {
        if (!sharpValid_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
          SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
          sharpValid_ = true;
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        if (sharpValid_) shown = sharp_;
      }
    }
  }

  // SDL's software renderer draws straight into the window's pixels, which keep the
  // last frame: when only some rows changed, only those are drawn again.
  if (softwareRenderer_ && !needsFrame_ && partial_ && picture && shown != nullptr && shown != sharp_ &&
      changedRows_.first <= changedRows_.second) {
    const int from = std::clamp(changedRows_.first, 0, dest.h - 1);
    const int to = std::clamp(changedRows_.second, from, dest.h - 1);
    const FitSize size = scaledHere_ ? scaledSize_ : screenSize_;
    // The texture rows under those picture rows (the whole texture when it is enlarged).
    const int top = from * size.h / dest.h;
    const int bottom = std::min(size.h, ((to + 1) * size.h + dest.h - 1) / dest.h);
    const SDL_Rect source{0, top, size.w, bottom - top};
    const SDL_Rect target{dest.x, dest.y + top * dest.h / size.h, dest.w, (bottom - top) * dest.h / size.h};
    SDL_RenderCopy(renderer_, shown, &source, &target);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (picture && shown != nullptr) SDL_RenderCopy(renderer_, shown, nullptr, &destRect);
  }
  SDL_RenderPresent(renderer_);
}
