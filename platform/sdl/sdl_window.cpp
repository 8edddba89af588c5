// The desktop window, the headless surface and the letterbox of the canvas.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tinto {

namespace {

// Mesa unloads its GL driver (a "dri" module) when SDL closes the display.
// The blocks the driver's globals still held then look leaked to the leak
// checker that runs at exit, in a module that no longer exists to be named,
// so no suppression can match them. Keeping the drivers mapped until the
// process ends costs nothing (a window opened again would load them anyway)
// and lets the check see those blocks as held.
// A browser has no such modules.
void KeepGraphicsDriversMapped() {
#ifndef __EMSCRIPTEN__
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos) static_cast<std::vector<std::string>*>(found)->push_back(path);
        return 0;
      },
      &drivers);
  // Outside the walk: the loader's list must not change while it is walked.
  for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, float canvasWidth,
                         float canvasHeight) {
  Letterbox box;
  box.canvasWidth = canvasWidth;
  box.canvasHeight = canvasHeight;
  box.outputWidth = std::max(1, outputWidth);
  box.outputHeight = std::max(1, outputHeight);
  box.scale = std::min(box.outputWidth / canvasWidth, box.outputHeight / canvasHeight);
  box.offsetX = (box.outputWidth - canvasWidth * box.scale) * 0.5f;
  box.offsetY = (box.outputHeight - canvasHeight * box.scale) * 0.5f;
  return box;
}

void Letterbox::CanvasPixelRect(int& x, int& y, int& w, int& h) const {
  x = int(std::lround(offsetX));
  y = int(std::lround(offsetY));
  w = int(std::lround(offsetX + canvasWidth * scale)) - x;
  h = int(std::lround(offsetY + canvasHeight * scale)) - y;
}

float CanvasHeightFor(int outputWidth, int outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0) return kShortestCanvasHeight;
  const float height = std::round(kCanvasUnitsAcross * float(outputHeight) / float(outputWidth));
  return std::clamp(height, kShortestCanvasHeight, kTallestCanvasHeight);
}

void WindowSizeFor(int usableWidth, int usableHeight, float dpi, int& width, int& height) {
  const float scale = std::clamp(dpi > 0.0f ? dpi / 96.0f : 1.0f, 1.0f, 4.0f);
  float h = 960.0f * scale;
  h = std::min(h, 0.9f * float(usableHeight));
  h = std::min(h, 0.9f * float(usableWidth) * 16.0f / 9.0f);
  height = std::max(1, int(std::lround(h)));
  width = std::max(1, int(std::lround(h * 9.0f / 16.0f)));
}

void MinimumWindowSize(float dpi, int& width, int& height) {
  const float scale = std::clamp(dpi > 0.0f ? dpi / 96.0f : 1.0f, 1.0f, 4.0f);
  width = int(std::lround(270.0f * scale));
  height = int(std::lround(480.0f * scale));
}

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
  Close();
  headless_ = options.headless;
  // Headless runs need no display; the hint only matters when video is not
  // running yet, and is dropped again so a later window gets a real driver.
  if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (headless_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (started != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  ownsVideo_ = true;
  const int width = std::max(1, options.width);
  const int height = std::max(1, options.height);

  if (headless_) {
    // Same byte order as our textures, so the software blits copy straight.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
      error = std::string("cannot create the headless renderer: ") + SDL_GetError();
      Close();
      return false;
    }
    return true;
  }

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The window opens inside the usable part of the first display, sized for
  // its dpi unless a size was given.
  SDL_Rect usable{0, 0, 0, 0};
  const bool haveUsable = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(0, nullptr, nullptr, &dpi) != 0) dpi = 0.0f;
  int windowWidth = width;
  int windowHeight = height;
  if (!options.sizeGiven && haveUsable) WindowSizeFor(usable.w, usable.h, dpi, windowWidth, windowHeight);
  int x = int(SDL_WINDOWPOS_CENTERED);
  int y = int(SDL_WINDOWPOS_CENTERED);
  if (haveUsable && windowWidth <= usable.w && windowHeight <= usable.h) {
    x = usable.x + (usable.w - windowWidth) / 2;
    y = usable.y + (usable.h - windowHeight) / 2;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, windowWidth, windowHeight, flags);
  fullscreen_ = options.fullscreen;
  windowedWidth_ = options.fullscreen ? 0 : windowWidth;
  windowedHeight_ = options.fullscreen ? 0 : windowHeight;
  if (window_ == nullptr) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    Close();
    return false;
  }
  int minWidth = 0;
  int minHeight = 0;
  MinimumWindowSize(dpi, minWidth, minHeight);
  // A window asked for smaller than that may stay as small.
  minWidth = std::min(minWidth, windowWidth);
  minHeight = std::min(minHeight, windowHeight);
  if (haveUsable) {
    minWidth = std::min(minWidth, usable.w);
    minHeight = std::min(minHeight, usable.h);
  }
  SDL_SetWindowMinimumSize(window_, minWidth, minHeight);
  Log::Debug("window ", windowWidth, "x", windowHeight, " at ", dpi, " dpi (usable ", usable.w, "x", usable.h, ")");
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
  if (renderer_ == nullptr) {
    Log::Warning("no accelerated renderer (", SDL_GetError(), "); using the software renderer");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    Close();
    return false;
  }
  KeepGraphicsDriversMapped();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Debug("renderer: ", info.name, vsync_ ? " with vsync" : " without vsync");
  }
  return true;
}

void SdlWindow::Close() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
  vsync_ = false;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  ownsVideo_ = false;
}

void SdlWindow::OutputSize(int& width, int& height) const {
  width = height = 0;
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &width, &height);
}

Letterbox SdlWindow::CurrentLetterbox() const {
  int width = 0;
  int height = 0;
  OutputSize(width, height);
  return Letterbox::Fit(width, height, kCanvasUnitsAcross, canvasHeight_);
}

Vec2 SdlWindow::WindowToOutput(Vec2 windowPoint) const {
  if (window_ == nullptr) return windowPoint;
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  int outputWidth = 0;
  int outputHeight = 0;
  OutputSize(outputWidth, outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return windowPoint;
  return {windowPoint.x * float(outputWidth) / float(windowWidth),
          windowPoint.y * float(outputHeight) / float(windowHeight)};
}

void SdlWindow::ToggleFullscreen() {
  if (window_ == nullptr) return;
  if (!fullscreen_) {
    // The plain window's size, kept for when full screen ends with the game.
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) windowedWidth_ = windowedHeight_ = 0;
  }
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Back from full screen at the size it had, also where no window manager
  // puts it back.
  if (!fullscreen_ && windowedWidth_ > 0 && windowedHeight_ > 0) {
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  }
  Log::Info(fullscreen_ ? "full screen" : "full screen ended");
}

bool SdlWindow::fullscreen() const { return fullscreen_; }

bool SdlWindow::RestorableSize(int& width, int& height) const {
  if (window_ == nullptr) return false;
  if (fullscreen_) {
    width = windowedWidth_;
    height = windowedHeight_;
    return width > 0 && height > 0;
  }
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return false;
  SDL_GetWindowSize(window_, &width, &height);
  return width > 0 && height > 0;
}

void SdlWindow::SetIcon(const std::vector<uint32_t>& rgba, int width, int height) {
  if (window_ == nullptr || width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height)) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rgba.data()), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlWindow::Present() {
  if (renderer_ != nullptr && !headless_) SDL_RenderPresent(renderer_);
}

bool SdlWindow::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) const {
  OutputSize(width, height);
  if (renderer_ == nullptr || width <= 0 || height <= 0) return false;
  pixels.resize(size_t(width) * size_t(height));
  SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, nullptr);
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                      width * 4);
  SDL_SetRenderTarget(renderer_, previousTarget);
  if (rc != 0) {
    Log::Error("cannot read the screen: ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tinto
