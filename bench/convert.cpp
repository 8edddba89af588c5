// Photo conversion timings: a photo-like image at the create screen's sizes,
// pure noise (every cell its own color, thousands of colors), and the worst
// case of all 4096 quantized colors at once. Each reports how many distinct
// quantized colors the scan found.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "create/create_picture_worker.h"

namespace tinto {
namespace {

// Smooth light and shade with a little sensor noise: the color spread of a
// real photo of a scene, thousands of distinct colors at 100 x 100.
std::vector<Color> PhotoLike(int size) {
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.035f);
  std::vector<Color> image(size_t(size) * size_t(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / float(size), v = float(y) / float(size);
      const float sky = 0.5f + 0.5f * std::sin(3.1f * u + 1.3f * v);
      const float leaf = 0.5f + 0.5f * std::sin(11.0f * u * v + 2.0f * std::cos(7.0f * v));
      const float light = 0.4f + 0.6f * v;
      image[size_t(x + y * size)] =
          Color(std::clamp(light * (0.3f + 0.6f * sky) + noise(random), 0.0f, 1.0f),
                std::clamp(light * (0.2f + 0.7f * leaf) + noise(random), 0.0f, 1.0f),
                std::clamp(0.8f * sky * (1.0f - 0.5f * leaf) + noise(random), 0.0f, 1.0f));
    }
  }
  return image;
}

std::vector<Color> Noise(int size) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> channel(0.0f, 1.0f);
  std::vector<Color> image(size_t(size) * size_t(size));
  for (Color& c : image) c = Color(channel(random), channel(random), channel(random));
  return image;
}

std::vector<Color> AllColors() {
  std::vector<Color> image(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) {
    image[size_t(i)] = Color::RGBA8(16 * (i % 16), 16 * ((i / 16) % 16), 16 * (i / 256));
  }
  return image;
}

int DistinctColors(const std::vector<Color>& image) {
  std::set<uint32_t> seen;
  for (const Color& c : image) seen.insert(CreatePictureWorker::Quantize(c).ToRGBA32());
  return int(seen.size());
}

void RunConversion(benchmark::State& state, const std::vector<Color>& image, int size) {
  for (auto _ : state) {
    auto palette = CreatePictureWorker::Convert(image, size, 50, 0.1f);
    benchmark::DoNotOptimize(palette.data());
  }
  state.counters["colors"] = DistinctColors(image);
}

void BM_ConvertPhoto(benchmark::State& state) {
  const int size = int(state.range(0));
  RunConversion(state, PhotoLike(size), size);
}
BENCHMARK(BM_ConvertPhoto)->Arg(50)->Arg(75)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ConvertNoise(benchmark::State& state) {
  const int size = int(state.range(0));
  RunConversion(state, Noise(size), size);
}
BENCHMARK(BM_ConvertNoise)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ConvertAllQuantizedColors(benchmark::State& state) {
  RunConversion(state, AllColors(), 64);
}
BENCHMARK(BM_ConvertAllQuantizedColors)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
