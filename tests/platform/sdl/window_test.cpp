// The headless output: its size, reopening at another size, and reading
// back what was drawn with the top row first (what screenshots rely on).
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/image.h"

namespace tinto {
namespace {

TEST(SdlWindow, HeadlessOutputReadsBackTopRowFirstAndReopensAtAnotherSize) {
  SdlWindow window;
  WindowOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 32;
  std::string error;
  ASSERT_TRUE(window.Open(options, error)) << error;
  int width = 0;
  int height = 0;
  window.OutputSize(width, height);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(window.WindowToOutput({3, 4}), (Vec2{3, 4}));

  {
    ManualClock clock;
    Host host(clock, {64, 32});
    SdlRenderer renderer(window.renderer());
    renderer.canvasColor = Color::White();
    Node* top = host.root()->CreateChild("top");
    top->rect.Place({0, 0}, {0, 16}, {64, 16});  // the upper half, y up
    top->AddComponent<Image>()->color = Color::RGBA8(255, 0, 0);
    host.drawHook = [&](Host& h) { renderer.DrawFrame(*h.root(), Letterbox::Fit(64, 32, 64, 32)); };
    host.RunFrame();
  }
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(window.ReadPixels(pixels, width, height));
  ASSERT_EQ(pixels.size(), 64u * 32u);
  EXPECT_EQ(pixels[0], Color::RGBA8(255, 0, 0).ToRGBA32());               // first row: the top
  EXPECT_EQ(pixels[31 * 64 + 10], Color::White().ToRGBA32());             // last row: the bottom

  options.width = 10;
  options.height = 20;
  ASSERT_TRUE(window.Open(options, error)) << error;
  window.OutputSize(width, height);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 20);
  EXPECT_FLOAT_EQ(window.CurrentLetterbox().scale, 10.0f / 1080.0f);
}

}  // namespace
}  // namespace tinto
