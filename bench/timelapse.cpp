// Timelapse GIF timings: a 100 x 100 and a 500 x 500 picture of 48 colors
// in soft bands, fully colored, its record in the order a player colors
// (color by color, row by row) and in a shuffled order (the worst case:
// every frame's new cells spread over the whole picture). Each reports the
// GIF's size in bytes and its frame count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "model/texture_controller.h"
#include "platform/gfx/texture.h"
#include "services/timelapse_gif.h"

namespace tinto {
namespace {

constexpr int kColors = 48;

struct Picture {
  TexturePtr start;
  std::vector<Color> colors;
  std::vector<ColoredCell> records;
  explicit Picture(int side) : start(MakeTexture(side, side)) {}
};

Picture MakePicture(int side, bool shuffled) {
  Picture picture(side);
  for (int c = 0; c < kColors; ++c) {
    const float t = float(c) / float(kColors);
    picture.colors.push_back(Color(0.5f + 0.5f * std::sin(6.3f * t), 0.5f + 0.5f * std::sin(6.3f * t + 2.1f),
                                   0.5f + 0.5f * std::sin(6.3f * t + 4.2f)));
  }
  std::vector<int> cells(size_t(side) * size_t(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float wave = std::sin(float(x) * 0.05f) + std::cos(float(y) * 0.07f) + float(x + y) / float(side);
      const int n = std::clamp(int((wave + 2.0f) / 6.0f * kColors), 0, kColors - 1);
      cells[size_t(y * side + x)] = n;
      const float g = 0.5f + 0.5f * TextureController::Gray(picture.colors[size_t(n)]);
      picture.start->SetPixel(x, y, Color(g, g, g));
    }
  }
  for (int n = 0; n < kColors; ++n) {
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        if (cells[size_t(y * side + x)] == n) picture.records.push_back({x, y, n});
      }
    }
  }
  if (shuffled) std::shuffle(picture.records.begin(), picture.records.end(), std::mt19937(3));
  return picture;
}

void Timelapse(benchmark::State& state) {
  const Picture picture = MakePicture(int(state.range(0)), state.range(1) != 0);
  size_t bytes = 0;
  int frames = 0;
  for (auto _ : state) {
    const TimelapseGif gif = TimelapseWriter::Encode(*picture.start, picture.colors, picture.records);
    if (!gif.ok) state.SkipWithError(gif.error.c_str());
    bytes = gif.bytes.size();
    frames = gif.frames;
    benchmark::DoNotOptimize(gif.bytes.data());
  }
  state.counters["bytes"] = double(bytes);
  state.counters["frames"] = frames;
}
BENCHMARK(Timelapse)
    ->ArgNames({"side", "shuffled"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
