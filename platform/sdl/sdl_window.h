// The desktop window and its drawing surface. A window shows the canvas,
// 1080 units across and as tall as the window's shape allows (see
// CanvasHeightFor), scaled to fit and centered, with neutral bars on the
// sides that do not match its shape. Headless runs draw into an in-memory
// surface through SDL's software renderer instead, so screenshots need no
// display. The letterbox math is plain arithmetic here so input and drawing
// share one definition of "where the canvas is".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace tinto {

// Where the reference canvas lands in an output of some pixel size: one
// uniform scale and an offset, so the canvas is as large as fits and centered.
struct Letterbox {
  float canvasWidth = 1080.0f;
  float canvasHeight = 1920.0f;
  int outputWidth = 1080;
  int outputHeight = 1920;
  float scale = 1.0f;    // output pixels per layout unit
  float offsetX = 0.0f;  // output pixels from the left edge to the canvas
  float offsetY = 0.0f;  // output pixels from the top edge to the canvas

  static Letterbox Fit(int outputWidth, int outputHeight, float canvasWidth = 1080.0f,
                       float canvasHeight = 1920.0f);

  // Output pixel (y down from the top-left) to layout units (y up).
  Vec2 PixelToCanvas(Vec2 pixel) const {
    return {(pixel.x - offsetX) / scale, canvasHeight - (pixel.y - offsetY) / scale};
  }
  // Layout units (y up) to output pixels (y down).
  Vec2 CanvasToPixel(Vec2 canvas) const {
    return {offsetX + canvas.x * scale, offsetY + (canvasHeight - canvas.y) * scale};
  }
  // The canvas area in whole output pixels, for the clip that keeps drawing
  // out of the bars.
  void CanvasPixelRect(int& x, int& y, int& w, int& h) const;
};

struct WindowOptions {
  // The window's size; unset, it is chosen from the display (WindowSizeFor).
  int width = 540;
  int height = 960;
  bool sizeGiven = true;
  bool fullscreen = false;
  bool headless = false;  // software renderer into memory, no window
  bool vsync = true;
  std::string title = "Tinto";
};

// The first size of a window that nobody sized: the phone's 540 x 960 at
// 96 dpi, scaled by the display's dpi over 96 (from 1 to 4), then made to fit
// nine tenths of the usable area (the desktop less its panels) in the same
// portrait shape. Sizes are in the window system's units.
void WindowSizeFor(int usableWidth, int usableHeight, float dpi, int& width, int& height);
// The smallest the window may become, at that dpi.
void MinimumWindowSize(float dpi, int& width, int& height);

// The canvas keeps 1080 units across; its height follows the output's shape
// from 9:16 (1920 units) to 9:21 (2520 units), in whole units. A wider output
// shows the 9:16 canvas with bars at the sides, a taller one the 9:21 canvas
// with bars above and below.
inline constexpr float kCanvasUnitsAcross = 1080.0f;
inline constexpr float kShortestCanvasHeight = 1920.0f;
inline constexpr float kTallestCanvasHeight = 2520.0f;
float CanvasHeightFor(int outputWidth, int outputHeight);

// The neutral color of the bars around the canvas.
inline constexpr Color kLetterboxBarColor = Color::RGBA8(24, 24, 28);

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window (or the headless surface) and its renderer. On failure
  // returns false and fills error; nothing stays open.
  bool Open(const WindowOptions& options, std::string& error);
  void Close();

  bool headless() const { return headless_; }
  // Whether Present waits for the display's refresh.
  bool vsync() const { return vsync_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The headless output the software renderer draws into; null in a window.
  SDL_Surface* surface() const { return surface_; }
  // The drawable size in pixels (larger than the window size on high-DPI screens).
  void OutputSize(int& width, int& height) const;
  // Where the canvas lies in the output; its height is the one set below.
  Letterbox CurrentLetterbox() const;
  float canvasHeight() const { return canvasHeight_; }
  void SetCanvasHeight(float height) { canvasHeight_ = height; }
  // Window coordinates (what mouse events report) to output pixels.
  Vec2 WindowToOutput(Vec2 windowPoint) const;

  // Full screen on the display the window is on, or back to the window.
  void ToggleFullscreen();
  bool fullscreen() const;
  // The window's size as the window system has it, when it is a plain
  // window (not full screen, maximized or minimized); false otherwise.
  bool RestorableSize(int& width, int& height) const;
  // The icon the window system shows for the window.
  void SetIcon(const std::vector<uint32_t>& rgba, int width, int height);

  // Shows what was drawn. Headless runs have nothing to show.
  void Present();
  // Reads the current output as RGBA bytes, top row first.
  bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool headless_ = false;
  bool vsync_ = false;
  bool fullscreen_ = false;
  // The plain window's size while it is full screen (0: unknown).
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
  bool ownsVideo_ = false;
  float canvasHeight_ = kShortestCanvasHeight;
};

}  // namespace tinto
