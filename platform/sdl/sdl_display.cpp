// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_fullscreen.h"

namespace {

bool MemoryDriver(const char* driver) {
  // Both names draw into memory only. A null driver counts as not one of them, so
  // VideoDriverUsable tests for null separately.
  return driver != nullptr && (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0);
}

// True when an OpenGL renderer runs on a rasterizer in software (llvmpipe and its
// kin): drawing through it costs far more processor time than drawing on the processor here.
bool SoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // A renderer that can't be queried counts as hardware. The six-letter prefix also matches SDL's
  // "opengles" and "opengles2" renderers; those on other interfaces are not examined.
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
// is taken as asked; otherwise a hardware one, refused when its OpenGL turns out to
// run in software (nullptr: draw on the processor).
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // No flags here, so the named renderer may also be one without acceleration. A failure returns
  // nullptr, which sends Open down the processor path.
  if (asked != nullptr && *asked != '\0') return SDL_CreateRenderer(window, -1, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && !SoftwareOpenGl(renderer)) return renderer;
  // SDL does not let a window use a renderer and a window surface together, so the refused one
  // must go before Open asks for the surface.
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  return nullptr;
}

// Tests only that the device nodes exist, not that they can be opened; a renderer that then fails
// to start is caught by CreateRenderer returning nullptr.
bool GraphicsDevicePresent() { return access("/dev/dri", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0; }

// The 16 colours as a 32-bit surface format with 8-bit channels stores them.
void MapPalette(const SDL_PixelFormat* format, std::uint32_t colours[16]) {
  for (int i = 0; i < 16; ++i) {
    // The casts keep the low eight bits of each shift: 0xAA5500 gives 0xAA, then 0x55 out of
    // 0xAA55, then 0x00.
    colours[i] = SDL_MapRGBA(format, static_cast<Uint8>(kPalette[i] >> 16), static_cast<Uint8>(kPalette[i] >> 8),
                             static_cast<Uint8>(kPalette[i]), 255);
  }
}

// Formats the scaler can write into directly: four bytes a pixel, alpha or padding in the top byte.
bool DirectFormat(Uint32 format) {
  // SDL's RGB888 and BGR888 are 32-bit formats with an unused top byte, despite their names. Any
  // other format makes PresentSurface draw into scratch_ and convert.
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ||
         format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
}

}  // namespace

bool VideoDriverUsable(const char* driver, bool driverRequested) {
  if (driverRequested) return true;
  return driver != nullptr && !MemoryDriver(driver);
}

bool DrawOnProcessor(const char* videoDriver, const char* renderDriver, bool graphicsDevice) {
  // SDL's software renderer would only do the same work less well.
  if (renderDriver != nullptr && strcasecmp(renderDriver, "software") == 0) return true;
  // Any other non-empty name wins over the device test below; an empty value counts as not asked.
  if (renderDriver != nullptr && *renderDriver != '\0') return false;
  return MemoryDriver(videoDriver) || !graphicsDevice;
}

SdlDisplay::~SdlDisplay() { Close(); }

int SdlDisplay::Open(int width, int height, bool fullscreen) {
  // A second call keeps the window and ignores the new size: both present paths compare their
  // buffers with the current screen size at each frame and rebuild them when it differs.
  if (window_ != nullptr) {
    FullFrameNeeded();
    return grOk;
  }
  int initialised = 0;
  {
    QuietStderr quiet;
    initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (initialised != 0) return grNotDetected;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!VideoDriverUsable(driver, requested != nullptr && *requested != '\0')) {
    // SDL found no display and fell back to drawing into memory: nobody would see the game.
    SDL_SetError("SDL found only its %s driver", SDL_GetCurrentVideoDriver());
    // The message is formatted before this call because SDL has no current driver to name
    // afterwards. Each failure after a successful start gives the subsystem back, so that window_
    // being null means nothing is held.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return grNotDetected;
  }
  interactive_ = !MemoryDriver(driver);

  // These values stand in when SDL cannot tell the usable area of the first display.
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
  // ToggleFullscreen records the window's place only when leaving windowed mode, so a window
  // opened full screen needs one worked out here. A 1280 x 960 window in a usable area of 1920 x
  // 1040 at (0, 40) gets x = 320 and y = 40 + 40 = 80.
  windowed_ = {(usable.w - size.w) / 2 + usable.x, (usable.h - size.h) / 2 + usable.y, size.w, size.h};
  if (fullscreen) MatchWindowWithoutManager(window_, windowed_);
  onProcessor_ = DrawOnProcessor(driver, SDL_GetHint(SDL_HINT_RENDER_DRIVER), GraphicsDevicePresent());
  if (!onProcessor_) {
    renderer_ = CreateRenderer(window_);
    onProcessor_ = renderer_ == nullptr;
  }
  if (onProcessor_) {
    // The window's own pixels (shared memory on X11), not an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Fetching the surface now makes Open report a window that cannot be drawn into, rather than
    // every later frame failing.
    if (SDL_GetWindowSurface(window_) == nullptr) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return grNotDetected;
    }
    rendererName_ = "surface";
  } else {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Decides whether DrawRenderer may use its two-step enlargement or must stretch the screen
    // texture directly.
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    rendererName_ = info.name != nullptr ? info.name : "unknown";
    // SDL reports 0 when a renderer gives no limit; 4096 is assumed then.
    maxTexture_ = {info.max_texture_width > 0 ? info.max_texture_width : 4096,
                   info.max_texture_height > 0 ? info.max_texture_height : 4096};
    MakeTexture(screen_, screenSize_, width, height);  // the screen the program is about to draw
  }
  windowId_ = SDL_GetWindowID(window_);
  UpdateRefresh();
  FullFrameNeeded();
  SDL_StartTextInput();
  return grOk;
}

void SdlDisplay::Close() {
  // window_ marks the whole object as open, so closing twice, or destroying a closed display, does
  // nothing.
  if (window_ == nullptr) return;
  SDL_StopTextInput();
  // Textures go before their renderer, which would free them itself and leave these pointers
  // dangling; the renderer in turn goes before its window.
  for (SDL_Texture* texture : {sharp_, screen_}) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (scratch_ != nullptr) SDL_FreeSurface(scratch_);
  SDL_DestroyWindow(window_);
  sharp_ = screen_ = nullptr;
  scratch_ = nullptr;
  // The sizes are cleared with the objects they describe, so a later Open cannot mistake a new
  // surface for one already drawn.
  screenSize_ = sharpSize_ = surfaceSize_ = {};
  scaler_ = SharpScaler{};
  renderer_ = nullptr;
  window_ = nullptr;
  windowId_ = 0;
  shown_.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::ToggleFullscreen() {
  if (window_ == nullptr) return;
  // The desktop flag contains the plain full-screen bit, so the test is non-zero for either kind
  // of full screen.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) {
    // Must be read before the switch; afterwards SDL would report the full-screen geometry.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  MatchWindowWithoutManager(window_, windowed_);
  FullFrameNeeded();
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
      // The window's contents may be gone although no screen pixel changed, which the comparison
      // in TakeChanges could not notice.
      FullFrameNeeded();
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      // The window may now be on a display with another refresh rate.
      UpdateRefresh();
      FullFrameNeeded();
      break;
    default:
      break;
  }
}

void SdlDisplay::Invalidate() {
  sharpValid_ = false;
  if (screen_ != nullptr) SDL_DestroyTexture(screen_);
  // With no texture left, the next PresentRenderer creates one through MakeTexture, and the full
  // frame fills it.
  screen_ = nullptr;
  screenSize_ = {};
  FullFrameNeeded();
}

void SdlDisplay::FullFrameNeeded() { fullFrame_ = true; }

void SdlDisplay::UpdateRefresh() {
  lastPeriod_ = -1;  // counted in periods of the old length
  refreshMs_ = 1000.0 / 60.0;
  const int index = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  // SDL gives a rate of 0 when it is unknown; the 60 Hz period set above then stays. A 144 Hz
  // display gives about 6.94 ms.
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
    refreshMs_ = 1000.0 / mode.refresh_rate;
  }
}

bool SdlDisplay::PresentPending() const {
  if (window_ == nullptr) return false;
  if (fullFrame_) return true;
  const ScreenChanges changes = ChangedScreenRows();
  // An empty range has top above bottom. The marks may cover pixels redrawn with the same colour,
  // so true here does not promise that PresentIfDue will present.
  return changes.top <= changes.bottom;
}

double SdlDisplay::NextPresentMs() const { return static_cast<double>(lastPeriod_ + 1) * refreshMs_; }

bool SdlDisplay::PresentIfDue(double nowMs, bool urgent) {
  if (!PresentPending()) return false;
  const auto period = static_cast<long>(std::floor(nowMs / refreshMs_));
  // One ordinary frame per period; an urgent one may come as an extra in the same period.
  if (!urgent && period <= lastPeriod_) return false;
  if (!(onProcessor_ ? PresentSurface() : PresentRenderer())) return false;
  // The maximum keeps the period from going back if an urgent call brings an earlier time.
  lastPeriod_ = std::max(lastPeriod_, period);
  ++frames_;
  return true;
}

FitRect SdlDisplay::PictureInWindow() const {
  if (window_ == nullptr) return {};
  int w = 0, h = 0;
  // Window units, as mouse events use, not pixels: on a high-density display these differ from the
  // sizes the present paths fit the picture to.
  SDL_GetWindowSize(window_, &w, &h);
  return FitFourThree(w, h);
}

// Compares the marked spans with shown_, the copy of what was last taken for display, and brings
// that copy up to date. The marks are consumed, so a caller that then fails to draw must ask for a
// full frame or the changes are lost. True with no bands means that nothing visible changed.
bool SdlDisplay::TakeChanges(std::vector<Band>& bands) {
  bands.clear();
  if (!GraphicsOpen()) return false;
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  const auto& pixels = ScreenPixels();
  const auto bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (w <= 0 || h <= 0 || pixels.size() < bytes) return false;
  // Without a matching copy there is nothing to compare with, so the whole screen becomes one
  // band.
  if (fullFrame_ || shownW_ != w || shownH_ != h || shown_.size() != bytes) {
    shown_.assign(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
    shownW_ = w;
    shownH_ = h;
    fullFrame_ = true;
    ClearScreenChanges();
    bands.push_back({0, h - 1, 0, w - 1});
    return true;
  }
  // Rows next to each other whose changes lie close together make one band.
  constexpr int kNear = 32;
  const ScreenChanges changes = ChangedScreenRows();
  bool open = false;
  Band band{};
  for (int y = std::max(changes.top, 0); y <= std::min(changes.bottom, h - 1); ++y) {
    const RowChange& marks = changes.rows[y];
    int left = std::max(marks.left, 0);
    int right = std::min(marks.right, w - 1);
    const std::uint8_t* now = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    std::uint8_t* was = &shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    // Drawn over with what was there (the ball erased and drawn again in its place) is no change.
    while (left <= right && now[left] == was[left]) ++left;
    while (right >= left && now[right] == was[right]) --right;
    if (left > right) continue;
    std::memcpy(was + left, now + left, static_cast<std::size_t>(right - left + 1));
    // With a band at columns 100 to 120 ending on the row above, a change at 140 to 150 joins it,
    // since 140 <= 120 + 32, and the band widens to 100 to 150. A change starting at 160 would
    // begin a new band.
    if (open && band.bottom == y - 1 && left <= band.right + kNear && right >= band.left - kNear) {
      band.bottom = y;
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
      continue;
    }
    if (open) bands.push_back(band);
    // Each row goes into at most one band, so bands never share rows and stay ordered from top to
    // bottom, which PresentRenderer relies on.
    band = {y, y, left, right};
    open = true;
  }
  if (open) bands.push_back(band);
  ClearScreenChanges();
  return true;
}

bool SdlDisplay::PresentSurface() {
  // Asked for at each frame because SDL replaces the surface when the window changes size, and a
  // kept pointer would dangle.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  if (surface->w != surfaceSize_.w || surface->h != surfaceSize_.h) {
    // A new surface (the window changed size): its pixels are undefined.
    surfaceSize_ = {surface->w, surface->h};
    FullFrameNeeded();
  }
  const FitRect dest = FitFourThree(surface->w, surface->h);
  if (GraphicsOpen() && dest.w > 0 && dest.h > 0 &&
      !scaler_.ConfiguredFor(ScreenWidth(), ScreenHeight(), dest.w, dest.h)) {
    scaler_.Configure(ScreenWidth(), ScreenHeight(), dest.w, dest.h);
    FullFrameNeeded();
  }
  // Read after the checks above, which may demand a full frame, and before fullFrame_ is cleared
  // below.
  const bool full = fullFrame_;
  const bool picture = TakeChanges(bands_) && dest.w > 0 && dest.h > 0;
  if (!full && bands_.empty()) return false;

  const bool direct = DirectFormat(surface->format->format);
  if (!direct && (scratch_ == nullptr || scratch_->w != dest.w || scratch_->h != dest.h)) {
    if (scratch_ != nullptr) SDL_FreeSurface(scratch_);
    // At least one pixel each way, as the picture can shrink to nothing in a tiny window.
    scratch_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(dest.w, 1), std::max(dest.h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (scratch_ == nullptr) {
      FullFrameNeeded();  // the changes taken are not shown: the next frame draws all
      return false;
    }
    SDL_SetSurfaceBlendMode(scratch_, SDL_BLENDMODE_NONE);  // a copy, not a blend
  }
  std::uint32_t colours[16];
  MapPalette(direct ? surface->format : scratch_->format, colours);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    FullFrameNeeded();
    return false;
  }
  // Paints the black bars too; partial frames never touch them.
  if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  rects_.clear();
  if (picture) {
    SDL_Surface* target = direct ? surface : scratch_;
    const int originX = direct ? dest.x : 0;
    const int originY = direct ? dest.y : 0;
    // SDL counts the pitch in bytes; the scaler steps in four-byte pixels.
    const int pitch = target->pitch / 4;
    auto* base = static_cast<std::uint32_t*>(target->pixels);
    for (const Band& band : bands_) {
      const auto [top, bottom] = scaler_.OutputRows(band.top, band.bottom);
      const auto [left, right] = scaler_.OutputColumns(band.left, band.right);
      if (top > bottom || left > right) continue;
      std::uint32_t* out = base + static_cast<std::ptrdiff_t>(originY + top) * pitch + originX + left;
      scaler_.ScaleRect(ScreenPixels().data(), colours, band.top, band.bottom, band.left, band.right, out, pitch);
      // Always in window coordinates, even when the pixels went into scratch_, whose origin is the
      // picture's corner.
      rects_.push_back({dest.x + left, dest.y + top, right - left + 1, bottom - top + 1});
    }
  }
  // SDL does not allow a blit to a locked surface, so this comes before the copy from scratch_.
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!direct) {
    // Taken by value on purpose: SDL_BlitSurface writes the clipped rectangle back into its
    // argument, and rects_ is still needed for the window update.
    for (SDL_Rect rect : rects_) {
      SDL_Rect from{rect.x - dest.x, rect.y - dest.y, rect.w, rect.h};
      SDL_BlitSurface(scratch_, &from, surface, &rect);
    }
  }
  fullFrame_ = false;
  if (full) return SDL_UpdateWindowSurface(window_) == 0;
  if (rects_.empty()) return false;
  return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

bool SdlDisplay::MakeTexture(SDL_Texture*& texture, FitSize& size, int w, int h) {
  // A null texture never matches, so a failed creation is tried again at the next call even though
  // the size was recorded.
  if (texture != nullptr && size.w == w && size.h == h) return false;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  size = {w, h};
  return true;
}

bool SdlDisplay::PresentRenderer() {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const FitRect dest = FitFourThree(outW, outH);
  // A new texture has undefined content, so every row must be uploaded.
  if (GraphicsOpen() && MakeTexture(screen_, screenSize_, ScreenWidth(), ScreenHeight())) FullFrameNeeded();
  const bool full = fullFrame_;
  const bool picture = TakeChanges(bands_) && screen_ != nullptr;
  if (!full && bands_.empty()) return false;
  if (picture && !bands_.empty()) {
    // The bands come top to bottom.
    const int first = bands_.front().top;
    const int last = bands_.back().bottom;
    const int w = ScreenWidth();
    Uint32 colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | kPalette[i];
    // Locked texture memory is write-only and may not hold the old pixels, so the full width of
    // every row in the range is written, also between bands. Bands at rows 10 to 12 and 50 to 51
    // upload 42 rows.
    const SDL_Rect rows{0, first, w, last - first + 1};
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen_, &rows, &target, &pitch) == 0) {
      for (int y = first; y <= last; ++y) {
        // The pitch can be larger than the row's pixels need, so each row is found by bytes.
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target) + static_cast<std::ptrdiff_t>(y - first) * pitch);
        const std::uint8_t* in = &shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        // The mask keeps any stored value inside the 16 colours.
        for (int x = 0; x < w; ++x) out[x] = colours[in[x] & 15];
      }
      SDL_UnlockTexture(screen_);
    } else {
      FullFrameNeeded();
    }
    // The enlargement was made from the old screen texture and must be redrawn.
    sharpValid_ = false;
  }
  DrawRenderer(picture, dest);
  fullFrame_ = false;
  return true;
}

// Shows sharp_ when it can be made and is needed, else screen_ stretched directly with
// nearest-pixel scaling. Without a picture the window is simply black.
void SdlDisplay::DrawRenderer(bool picture, const FitRect& dest) {
  const SDL_Rect destRect{dest.x, dest.y, dest.w, dest.h};
  SDL_Texture* shown = screen_;
  if (picture && targets_) {
    // Whole-pixel enlargement into a texture, then one smoothing pass down to the picture size.
    const FitSize sharp = IntermediateSize(screenSize_.w, screenSize_.h, dest);
    // When the enlargement already has the picture's size there is nothing to smooth, and the
    // direct copy gives the same result.
    const bool exact = sharp.w == dest.w && sharp.h == dest.h;
    if (!exact && sharp.w <= maxTexture_.w && sharp.h <= maxTexture_.h) {
      if (sharp_ == nullptr || sharpSize_ != sharp) {
        if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
        sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sharp.w, sharp.h);
        // Linear filtering here does the smoothing, when sharp_ is copied to the window at its
        // final size.
        if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
        sharpSize_ = sharp;
        sharpValid_ = false;
      }
      if (sharp_ != nullptr) {
        // The enlargement is kept between frames, so a mere window redraw skips this step.
        if (!sharpValid_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
          SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
          sharpValid_ = true;
        }
        // Drawing must go back to the window, or the clear and copy below would land in the
        // texture.
        SDL_SetRenderTarget(renderer_, nullptr);
        if (sharpValid_) shown = sharp_;
      }
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // SDL leaves the back buffer undefined after a present, so the whole window is drawn at each
  // frame, even when few rows changed.
  SDL_RenderClear(renderer_);
  if (picture && shown != nullptr) SDL_RenderCopy(renderer_, shown, nullptr, &destRect);
  SDL_RenderPresent(renderer_);
}
