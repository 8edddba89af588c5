// The render tests' fixture: a headless output (the software renderer) or
// a window, a host whose frames draw into it, and the pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/core/clock.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace tinto::render_testing {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline Rgba Of(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

inline bool Near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// A headless output whose canvas is as large as the output, so one layout
// unit is one pixel (canvas y up, pixel rows down).
class Render : public ::testing::Test {
 protected:
  // Headless (the software renderer) unless a window is asked for.
  void Open(int width, int height, Vec2 canvas = {0, 0}, bool window = false) {
    if (canvas.x == 0) canvas = {float(width), float(height)};
    WindowOptions options;
    options.headless = !window;
    options.vsync = false;
    options.width = width;
    options.height = height;
    std::string error;
    ASSERT_TRUE(window_.Open(options, error)) << error;
    renderer_ = std::make_unique<SdlRenderer>(window_.renderer(), window_.surface());
    renderer_->canvasColor = Color::White();
    host_ = std::make_unique<Host>(clock_, canvas);
    box_ = Letterbox::Fit(width, height, canvas.x, canvas.y);
    host_->drawHook = [this](Host& h) { renderer_->DrawFrame(*h.root(), box_); };
  }

  void Frame() {
    clock_.Advance(1.0 / 60.0);
    host_->RunFrame();
    ASSERT_TRUE(window_.ReadPixels(pixels_, width_, height_));
  }

  // Pixel at column x, row y counted from the top.
  Rgba At(int x, int y) const {
    const uint32_t p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    return {int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff), int(p >> 24)};
  }

  Node* Child(Node* parent, Rect r) {
    Node* node = parent->CreateChild("n");
    node->rect.Place({0, 0}, {r.x, r.y}, {r.width, r.height});
    return node;
  }

  // What a turned node should show at a point of its own rect, given as s, t
  // (0..1) from its lower-left corner: a color, or nothing where it leaves
  // the background.
  using TurnedRule = std::function<std::optional<Color>(float s, float t)>;
  struct Turned {
    Vec2 center;  // canvas position of the node's center, its pivot
    Vec2 size;
    float degrees;
    TurnedRule rule;
    // Lines inside the rect where the rule changes color.
    std::vector<float> sEdges = {};
    std::vector<float> tEdges = {};
    // Right of this canvas x an upright clip shows the background.
    float cutRightOf = 1e9f;
  };

  // Pixels that disagree with the rule. Every pixel center is turned back
  // into the node's rect by hand, apart from the engine's own transforms;
  // pixels within a pixel of an edge (the rect's or the rule's) may go
  // either way and are skipped.
  int WrongTurnedPixels(const Turned& c, Color background, Rgba* firstWrong = nullptr,
                        Vec2* where = nullptr) const {
    const double r = -double(c.degrees) * std::numbers::pi / 180.0;
    const float cs = float(std::cos(r));
    const float sn = float(std::sin(r));
    std::vector<float> sEdges = c.sEdges;
    std::vector<float> tEdges = c.tEdges;
    sEdges.insert(sEdges.end(), {0.0f, 1.0f});
    tEdges.insert(tEdges.end(), {0.0f, 1.0f});
    int wrong = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Vec2 d = Vec2{float(x) + 0.5f, float(height_) - (float(y) + 0.5f)} - c.center;
        const float s = (cs * d.x - sn * d.y) / c.size.x + 0.5f;
        const float t = (sn * d.x + cs * d.y) / c.size.y + 0.5f;
        bool nearEdge = false;
        for (float e : sEdges) nearEdge = nearEdge || std::abs(s - e) * c.size.x < 1.0f;
        for (float e : tEdges) nearEdge = nearEdge || std::abs(t - e) * c.size.y < 1.0f;
        const float canvasX = float(x) + 0.5f;
        if (nearEdge || std::abs(canvasX - c.cutRightOf) < 1.0f) continue;
        std::optional<Color> expected;
        if (s > 0 && s < 1 && t > 0 && t < 1 && canvasX < c.cutRightOf) expected = c.rule(s, t);
        const Rgba want = Of(expected.value_or(background));
        if (At(x, y) == want) continue;
        if (wrong++ == 0) {
          if (firstWrong) *firstWrong = At(x, y);
          if (where) *where = {float(x), float(y)};
        }
      }
    }
    return wrong;
  }

  SdlWindow window_;
  std::unique_ptr<SdlRenderer> renderer_;
  ManualClock clock_;
  std::unique_ptr<Host> host_;
  Letterbox box_;
  std::vector<uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

inline const Color kRed = Color::RGBA8(255, 0, 0);
inline const Color kGreen = Color::RGBA8(0, 255, 0);
inline const Color kBlue = Color::RGBA8(0, 0, 255);
inline const Color kBlack = Color::Black();

}  // namespace tinto::render_testing
