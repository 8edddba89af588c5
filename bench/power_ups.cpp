// Benchmarks of the power-ups on a large picture: the magic wand over a
// 500 x 500 region of one color and the bomb with radius 50, each with the
// palette rebuild and the numbers refresh that follow a use. The picture has
// a one-cell frame of a second color, so neither use finishes it.
#include <benchmark/benchmark.h>

#include <string>

#include "game/color_list_item.h"
#include "game/color_numbers_text.h"
#include "game/color_palette_list.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "model/pref_keys.h"
#include "model/texture_controller.h"
#include "platform/scene/node.h"
#include "platform/testing/test_host.h"
#include "platform/text/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Cells 1 to 500 on each axis form the region, while 0 and 501 are the frame. The benchmarks aim
// at kSide / 2 = 251, well inside the region.
constexpr int kRegion = 500;
constexpr int kSide = kRegion + 2;

// One quad per character, as the game's fonts lay out digits.
class QuadFont : public Font {
 public:
  const std::string& name() const override { return name_; }
  // Each byte, a space included, gets a quad 30 wide and moves the pen by 36, whatever the font
  // size: "12" gives quads at 0 to 30 and 36 to 66, twelve vertices in all.
  void Layout(std::string_view utf8, const TextLayoutSettings& s, TextGeometry& out) override {
    out.vertices.clear();
    float pen = 0.0f;
    for (char c : utf8) {
      (void)c;
      const float x0 = pen, x1 = pen + 30.0f;
      // Two triangles that share the diagonal from (x0, -20) to (x1, 30).
      for (Vec2 p : {Vec2{x0, -20.0f}, Vec2{x0, 30.0f}, Vec2{x1, 30.0f}, Vec2{x0, -20.0f},
                     Vec2{x1, 30.0f}, Vec2{x1, -20.0f}}) {
        out.vertices.push_back({p, {0.0f, 0.0f}, s.color});
      }
      pen += 36.0f;
    }
    out.usedFontSize = s.fontSize;
  }
  float MeasureWidth(std::string_view utf8, float size) override { return float(utf8.size()) * size; }
  float LineHeight(float size) const override { return size; }

 private:
  std::string name_ = "quads";
};

// Writes the picture as text: a header, the rows of color numbers, then one line for each color.
// Number 0 fills the 250 000 cells of the region and 1 the 2 004 cells of the frame.
std::string FramedPicture() {
  std::string text = "1\nbench\nFalse,0\nFalse,0\n" + std::to_string(kSide) + "," +
                     std::to_string(kSide) + "\n";
  // A cell takes two characters, its digit and a comma or line end. The 64 extra cover the 32
  // characters of the header and the 24 of the two color lines, so the string need not grow in the
  // loops.
  text.reserve(size_t(kSide) * size_t(kSide) * 2 + 64);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool frame = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
      if (x) text += ',';
      text += frame ? '1' : '0';
    }
    text += '\n';
  }
  text += "0.9,0.3,0.2\n0.2,0.4,0.9\n";
  return text;
}

// The coloring screen's parts a power-up touches: picture area, palette
// strip, numbers; taps go straight to the power-ups.
struct Screen {
  Screen() {
    t.prefs().SetInt(PrefKeys::FirstLaunch, 10);
    gc = AddGameController(t, {TestCategory({FramedPicture()}, "BENCH")});

    Node* area = t.root()->CreateChild("picture_area");
    area->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1000.0f});
    Node* content = area->CreateChild("content");
    content->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1000.0f});
    auto* scroll = area->AddComponent<PictureScrollArea>();
    scroll->content = content;
    gc->screenReferences().pictureScrollArea = scroll;
    gc->screenReferences().pictureContainer = content->CreateChild("picture_container");
    gc->screenReferences().pictureContainer->rect.Stretch();

    Node* strip = t.root()->CreateChild("palette");
    Node* swatch = strip->CreateChild("color_list_item");
    auto* item = swatch->AddComponent<ColorListItem>();
    item->colorImage = swatch->CreateChild("color")->AddComponent<Image>();
    item->progress = swatch->CreateChild("progress")->AddComponent<Image>();
    item->colorNumberText = swatch->CreateChild("number")->AddComponent<Text>();
    item->colorNumberText->font = &font;
    item->completedCheckmark = swatch->CreateChild("checkmark")->AddComponent<Image>();
    // The template is switched off once its parts are in place, so it does not show as a swatch
    // itself.
    swatch->SetActive(false);
    auto* list = strip->AddComponent<ColorPaletteList>();
    list->colorListItemTemplate = swatch;
    list->colorListItemContainer = strip->CreateChild("content");
    gc->screenReferences().colorPaletteList = list;

    gc->SetupColoringScreen();
    gc->SetupPowerUps();
    gc->numbers().UseFont(&font);
    picture = gc->State().PictureInfos.front();
  }

  // A fresh start of the picture, zoomed in so numbers are drawn.
  void Restart() {
    // Without this, a second use would meet cells that the previous one had already colored.
    picture->ClearProgress();
    gc->StartLevel(*picture);
    // The fit comes a frame after StartLevel, so the zoom is set only once these frames have run.
    t.Frames(2);
    gc->screenReferences().pictureScrollArea->SetCurrentZoom(gc->screenReferences().pictureScrollArea->MaxZoom());
    gc->State().bombCount = gc->State().wandCount = 1000;
  }

  // Declared before the host: members are destroyed in reverse order, so the font outlives the
  // nodes that hold its address.
  QuadFont font;
  TestHost t;
  GameController* gc = nullptr;
  PictureInformation* picture = nullptr;
};

void BM_WandOverA500By500Region(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    // Only UseAt is timed; the restart and the selection run with the clock stopped.
    state.PauseTiming();
    s.Restart();
    s.gc->powerUps().Select(PowerUp::Wand);
    state.ResumeTiming();
    s.gc->powerUps().UseAt(kSide / 2, kSide / 2);
  }
  // Restart clears the progress, so this checks the last use alone: exactly 250 000 cells, with
  // none of the frame.
  if (s.picture->PlayerProgress().size() != size_t(kRegion) * kRegion) state.SkipWithError("region");
  state.SetItemsProcessed(int64_t(state.iterations()) * kRegion * kRegion);
}
// The count is fixed because the library would otherwise choose it from the timed part alone,
// however long the paused restarts take.
BENCHMARK(BM_WandOverA500By500Region)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BombWithRadius50(benchmark::State& state) {
  Screen s;
  s.gc->powerUps().SetBombRadius(50);
  for (auto _ : state) {
    state.PauseTiming();
    s.Restart();
    s.gc->powerUps().Select(PowerUp::Bomb);
    state.ResumeTiming();
    s.gc->powerUps().UseAt(kSide / 2, kSide / 2);
  }
  // A disc of radius 50 covers about 7 850 cells (pi x 50 x 50). The lower bound of 7 000 leaves
  // room for how cells at its edge are counted.
  if (s.picture->PlayerProgress().size() < 7000) state.SkipWithError("disc");
}
BENCHMARK(BM_BombWithRadius50)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace tinto
