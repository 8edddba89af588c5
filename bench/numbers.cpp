// Benchmarks of the cell numbers: rebuilding the numbers geometry for the
// cells on screen, every one of them numbered with two digits, at the
// smallest cell size that shows numbers and at full size. Every allocation
// of the program is counted, so the report shows what a warm rebuild costs
// in allocations (it should be none).
#include <benchmark/benchmark.h>

#include <string>

#include "game/color_numbers_text.h"
#include "model/picture_information.h"
#include "platform/scene/node.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// One quad per visible character, six vertices each, as the game's font lays
// them out; the layout itself is measured in bench_codec_text.
class QuadFont : public Font {
 public:
  const std::string& name() const override { return name_; }
  void Layout(std::string_view utf8, const TextLayoutSettings& s, TextGeometry& out) override {
    out.vertices.clear();
    float pen = 0.0f;
    for (char c : utf8) {
      if (c != ' ') {
        const float x0 = pen, x1 = pen + 0.55f * s.fontSize, y0 = -0.2f * s.fontSize,
                    y1 = 0.7f * s.fontSize;
        for (Vec2 p :
             {Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x0, y0}, Vec2{x1, y1}, Vec2{x1, y0}}) {
          out.vertices.push_back({p, {p.x / 1024.0f, p.y / 1024.0f}, s.color});
        }
      }
      pen += 0.6f * s.fontSize;
    }
  }
  float MeasureWidth(std::string_view utf8, float size) override {
    return float(utf8.size()) * 0.6f * size;
  }
  float LineHeight(float size) const override { return size; }

 private:
  std::string name_ = "quads";
};

// A side x side picture whose every cell has a two-digit number (colors 10 to 99).
std::string TwoDigitPicture(int side) {
  std::string text =
      "1\nnumbers\nFalse,0\nFalse,0\n" + std::to_string(side) + "," + std::to_string(side) + "\n";
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (x > 0) text += ',';
      text += std::to_string(9 + (x * 7 + y * 13) % 90);
    }
    text += '\n';
  }
  for (int c = 0; c < 99; ++c) text += "0.5,0.5," + std::to_string(c / 99.0) + "\n";
  return text;
}

// Rebuilds the numbers of columns x rows cells of a 500 x 500 picture. The
// coloring screen's picture area is about 1080 x 1320 layout units: 28 x 34
// cells at the 40-unit threshold, 10 x 12 at the full 120.
void BM_RebuildNumbers(benchmark::State& state) {
  static PictureInformation picture(TwoDigitPicture(500));
  picture.Progress();  // started, nothing colored
  QuadFont font;
  TestHost host;
  auto* numbers = host.root()->CreateChild("numbers")->AddComponent<ColorNumbersText>();
  numbers->font = &font;
  numbers->fontSize = 65.0f;
  numbers->CellSize = 120.0f;
  numbers->PictureInfo = &picture;
  numbers->StartX = 200;
  numbers->StartY = 200;
  numbers->EndX = 200 + int(state.range(0)) - 1;
  numbers->EndY = 200 + int(state.range(1)) - 1;
  numbers->OnPopulateMesh();  // warm: every buffer has its size

  const long before = AllocationCount().load();
  for (auto _ : state) {
    numbers->SetVerticesDirty();
    numbers->OnPopulateMesh();
    benchmark::DoNotOptimize(numbers->geometry().vertices.data());
  }
  state.counters["allocs_per_rebuild"] =
      double(AllocationCount().load() - before) / double(state.iterations());
  state.counters["cells"] = double(state.range(0) * state.range(1));
  state.counters["vertices"] = double(numbers->geometry().vertices.size());
}
BENCHMARK(BM_RebuildNumbers)->Args({28, 34})->Args({10, 12})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tinto
