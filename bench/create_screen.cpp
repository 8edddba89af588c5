// The create screen's costs: one frame of the live camera at 1280 x 720 (the
// frame read, its square and the gray mosaic rebuilt at 100 cells), and a
// picture made from a photo at 100 cells (the sampling on the main thread,
// the conversion on the worker's thread, waited for here).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "content/screens/builder.h"
#include "content/screens/create_screen.h"
#include "create/create_picture_controller.h"
#include "create/create_picture_worker.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/slider.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Light and shade with a little noise: a photo's spread of colors.
TexturePtr PhotoLike(int width, int height) {
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.035f);
  TexturePtr image = MakeTexture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = float(x) / float(width), v = float(y) / float(height);
      const float sky = 0.5f + 0.5f * std::sin(3.1f * u + 1.3f * v);
      const float leaf = 0.5f + 0.5f * std::sin(11.0f * u * v + 2.0f * std::cos(7.0f * v));
      const float light = 0.4f + 0.6f * v;
      image->SetPixel(x, y, Color(std::clamp(light * (0.3f + 0.6f * sky) + noise(random), 0.0f, 1.0f),
                                  std::clamp(light * (0.2f + 0.7f * leaf) + noise(random), 0.0f, 1.0f),
                                  std::clamp(0.8f * sky * (1.0f - 0.5f * leaf) + noise(random), 0.0f, 1.0f)));
    }
  }
  return image;
}

struct CreateWorld {
  FakeDeviceServices fakes;
  DeviceServices services = fakes.services();
  TestHost t;
  CreatePictureController* create = nullptr;

  CreateWorld() {
    t.UseDevice(&services);
    AddGameController(t);
    ScreenBuilder ui(t.host, "");
    create = BuildCreateScreen(ui, t.root()).controller;
    t.Frames(1);
  }
  ~CreateWorld() { t.UseDevice(nullptr); }
};

void BM_LiveMosaicFrame(benchmark::State& state) {
  CreateWorld world;
  world.fakes.camera.deliverFrameOnPlay = false;
  world.create->StartCapturing();
  world.create->pictureSizeSlider->SetValue(1.0f);
  const TexturePtr frame = PhotoLike(1280, 720);
  for (auto _ : state) {
    state.PauseTiming();
    world.fakes.camera.DeliverFrame(*frame);
    state.ResumeTiming();
    world.t.Frames(1);
  }
  state.counters["cells"] = world.create->displayTexture->width();
}
BENCHMARK(BM_LiveMosaicFrame)->Unit(benchmark::kMillisecond);

void BM_ProcessPhoto(benchmark::State& state) {
  CreateWorld world;
  const TexturePtr photo = PhotoLike(1600, 1200);
  world.create->pictureSizeSlider->SetValue(1.0f);
  for (auto _ : state) {
    state.PauseTiming();
    // The photo in preview, as a gallery pick leaves it.
    const int t = 1200;
    world.create->textureSize = t;
    world.create->textureColors.resize(size_t(t) * size_t(t));
    for (int y = 0; y < t; ++y) {
      for (int x = 0; x < t; ++x) {
        world.create->textureColors[size_t(x + y * t)] = photo->GetPixel32(200 + x, y);
      }
    }
    world.create->uploadedPicture = true;
    world.create->SetState(CreatePictureController::State::Previewing);
    state.ResumeTiming();
    world.create->Process();
    world.create->worker->Join();
    state.PauseTiming();
    world.create->worker = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProcessPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
