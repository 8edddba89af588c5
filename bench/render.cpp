// Drawing cost with the software renderer (the headless path, and the worst
// case on a desktop without a GPU): a 1080 x 1920 frame with a 500 x 500
// picture, 2 000 text glyphs and 200 images, the same frame with the picture
// behind a texture mask, each also with every node turned by 10 degrees, and
// one upload of a changed 500 x 500 texture.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

// Builds one headless window, renderer and node tree, then measures either drawing that tree or
// preparing its picture's texture again. If the window does not open, the constructor returns
// early and leaves renderer and host null, so both benchmarks test renderer before they touch
// anything else. Member order matters: members are destroyed in reverse, so the host goes before
// the clock and fonts it was given, and the renderer before the window whose handles it was built
// from.
struct Scene {
  SdlWindow window;
  std::unique_ptr<SdlRenderer> renderer;
  SdlFontLibrary fonts;
  ManualClock clock;
  std::unique_ptr<Host> host;
  TexturePtr picture;
  Letterbox box = Letterbox::Fit(1080, 1920);

  Scene(bool masked, bool turned) {
    WindowOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    std::string error;
    if (!window.Open(options, error)) return;
    renderer = std::make_unique<SdlRenderer>(window.renderer(), window.surface());
    host = std::make_unique<Host>(clock);
    host->fonts = &fonts;
    Node* root = host->root();

    picture = MakeTexture(500, 500);
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 500; ++x) {
        // The three channels wrap at different rates, so neighbouring pixels differ: pixel (40,
        // 60) gets red 280 % 256 = 24, green 300 % 256 = 44 and blue 100.
        picture->SetPixel(x, y, Color::RGBA8((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
      }
    }
    picture->Apply();
    Node* area = root->CreateChild("picture area");
    area->rect.Place({0, 0}, {40, 500}, {1000, 1000});
    const float turn = turned ? 10.0f : 0.0f;
    // The picture is a child of this node, so mask and picture turn together. The images and text
    // lines below hang on the root and are turned one by one.
    area->localRotation = turn;
    if (masked) {
      TexturePtr shape = MakeTexture(500, 500, Color::White());
      // One clear pixel in each column, 13 rows further each time and wrapping: column 38 is
      // cleared at row 494, column 39 at 507 % 500 = 7.
      for (int i = 0; i < 500; ++i) shape->SetPixel(i, (i * 13) % 500, Color::Clear());
      shape->Apply();
      area->AddComponent<Mask>()->texture = shape;
    }
    Node* pictureNode = area->CreateChild("picture");
    pictureNode->rect.Stretch();
    pictureNode->AddComponent<RawImage>()->texture = picture;

    for (int i = 0; i < 200; ++i) {
      Node* node = root->CreateChild("image");
      // i / 20 divides as integers before the cast, which gives the row: image 45 is column 5, row
      // 2, at (270, 1596).
      node->rect.Place({0, 0}, {float(i % 20) * 54, 1520 + float(i / 20) * 38}, {50, 34});
      node->AddComponent<Image>()->color = Color::RGBA8(i, 255 - i, 128, 200);
      node->localRotation = turn;
    }
    // 40 lines of 50 characters.
    const std::string line = "Tinto colors 0123456789 pixel art by numbers abcde";
    for (int i = 0; i < 40; ++i) {
      Node* node = root->CreateChild("text");
      node->rect.Place({0, 0}, {20, 20 + float(i) * 12}, {1040, 12});
      Text* text = node->AddComponent<Text>();
      text->text = line;
      text->fontSize = 20;
      text->overflow = TextOverflow::Overflow;
      text->color = Color::Black();
      node->localRotation = turn;
    }
    clock.Advance(1.0 / 60);
    host->RunFrame();
  }
};

void BM_DrawFrame(benchmark::State& state) {
  Scene scene(state.range(0) != 0, state.range(1) != 0);
  if (!scene.renderer) {
    state.SkipWithError("no headless renderer");
    return;
  }
  // Every frame drawn whole, though the tree stands still.
  for (auto _ : state) {
    scene.renderer->Invalidate();
    scene.renderer->DrawFrame(*scene.host->root(), scene.box);
  }
  state.counters["draw_calls"] = scene.renderer->stats().drawCalls;
  state.counters["vertices"] = double(scene.renderer->stats().vertices);
}
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"masked", "turned"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_UploadTexture500(benchmark::State& state) {
  // The plain scene is enough here, as the loop uses just its picture and renderer and draws no
  // frame.
  Scene scene(false, false);
  if (!scene.renderer) {
    state.SkipWithError("no headless renderer");
    return;
  }
  for (auto _ : state) {
    // The pixels stay as the constructor wrote them; Apply is called again before each Prepare so
    // that every pass handles a freshly applied texture.
    scene.picture->Apply();
    benchmark::DoNotOptimize(scene.renderer->Prepare(*scene.picture));
  }
}
BENCHMARK(BM_UploadTexture500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tinto
