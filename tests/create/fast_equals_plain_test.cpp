// The worker's fast palette against the yardstick converter: on noise,
// gradients, few colors, lattices full of equal distances and symmetric
// layouts, under several limits, both must give the same palette bit for
// bit: order, colors and the cells of every entry.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "create/create_picture_worker.h"
#include "create/palette_info.h"
#include "tests/create/conversion_test_support.h"
#include "tests/create/plain_conversion.h"

namespace tinto {
namespace {

using testing_support::Byte3;
using testing_support::ExpectSamePalette;
using testing_support::MakeImage;

struct Generator {
  const char* name;
  int size;
  std::vector<Color> (*make)(int size, std::mt19937& random);
};

int Random(std::mt19937& random, int below) {
  return std::uniform_int_distribution<int>(0, below - 1)(random);
}

std::vector<Color> Noise(int size, std::mt19937& random) {
  return MakeImage(size, [&](int, int) {
    return Byte3(Random(random, 256), Random(random, 256), Random(random, 256));
  });
}

// Any float channel, not only what an 8-bit photo can hold.
std::vector<Color> FloatNoise(int size, std::mt19937& random) {
  std::uniform_real_distribution<float> channel(0.0f, 1.0f);
  return MakeImage(size, [&](int, int) { return Color(channel(random), channel(random), channel(random)); });
}

std::vector<Color> Gradient(int size, std::mt19937& random) {
  const int blue = Random(random, 256);
  return MakeImage(size, [&](int x, int y) {
    return Byte3(255 * x / (size - 1), 255 * y / (size - 1), blue);
  });
}

std::vector<Color> DiagonalGradient(int size, std::mt19937& random) {
  const int shift = Random(random, 64);
  return MakeImage(size, [&](int x, int y) {
    const int t = 255 * (x + y) / (2 * size - 2);
    return Byte3(t, (255 - t + shift) % 256, (t * 3 + shift) % 256);
  });
}

std::vector<Color> FewColors(int size, std::mt19937& random) {
  std::vector<Color> colors;
  for (int i = 0; i < 2 + Random(random, 6); ++i) colors.push_back(Noise(1, random)[0]);
  return MakeImage(size, [&](int, int) { return colors[size_t(Random(random, int(colors.size())))]; });
}

// Lattice points a fixed number of steps apart: nearly every distance ties.
std::vector<Color> Lattice(int size, std::mt19937& random) {
  const int step = 16 * (1 + Random(random, 3));
  return MakeImage(size, [&](int x, int y) {
    return Byte3(step * (x % 4), step * (y % 4), step * ((x / 4 + y / 4) % 4));
  });
}

// Every pixel a lattice point picked at random from a small cube.
std::vector<Color> RandomLattice(int size, std::mt19937& random) {
  return MakeImage(size, [&](int, int) {
    return Byte3(16 * Random(random, 5), 16 * Random(random, 5), 16 * Random(random, 5));
  });
}

// Mirror-symmetric around a middle gray, so merges pair up symmetrically.
std::vector<Color> Symmetric(int size, std::mt19937& random) {
  const int spread = 1 + Random(random, 4);
  return MakeImage(size, [&](int x, int y) {
    const int d = (x - size / 2) * spread * 8, e = (y - size / 2) * spread * 8;
    return Byte3(std::clamp(128 + d, 0, 255), std::clamp(128 - d, 0, 255), std::clamp(128 + e, 0, 255));
  });
}

// Large flat areas with a few noisy cells, like a photo of a wall.
std::vector<Color> Patches(int size, std::mt19937& random) {
  const auto base = Noise(4, random);
  return MakeImage(size, [&](int x, int y) {
    if (Random(random, 10) == 0) return Noise(1, random)[0];
    return base[size_t((x * 4 / size) + (y * 4 / size) * 4)];
  });
}

struct Limits {
  int maxPalette;
  float minDiff;
};

class FastEqualsPlain : public ::testing::TestWithParam<Generator> {};

TEST_P(FastEqualsPlain, SamePaletteUnderEveryLimit) {
  const Generator& generator = GetParam();
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 random(seed);
    const auto image = generator.make(generator.size, random);
    for (const Limits limits : {Limits{50, 0.1f}, Limits{12, 0.0f}, Limits{1, 0.0f},
                                Limits{300, 0.25f}, Limits{40, 0.03f}}) {
      SCOPED_TRACE(std::string(generator.name) + " seed " + std::to_string(seed) + " max " +
                   std::to_string(limits.maxPalette) + " diff " + std::to_string(limits.minDiff));
      ExpectSamePalette(
          CreatePictureWorker::Convert(image, generator.size, limits.maxPalette, limits.minDiff),
          plain::Convert(image, generator.size, limits.maxPalette, limits.minDiff));
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Images, FastEqualsPlain,
    ::testing::Values(Generator{"noise", 14, Noise}, Generator{"float_noise", 12, FloatNoise},
                      Generator{"gradient", 24, Gradient},
                      Generator{"diagonal_gradient", 20, DiagonalGradient},
                      Generator{"few_colors", 16, FewColors}, Generator{"lattice", 16, Lattice},
                      Generator{"random_lattice", 18, RandomLattice},
                      Generator{"symmetric", 11, Symmetric}, Generator{"patches", 20, Patches}),
    [](const auto& info) { return std::string(info.param.name); });

// A merge that lands exactly on the color of a third entry: that entry takes
// the cells and keeps its slot; both freed slots are handed out next, the
// second one first.
TEST(FastEqualsPlainMerge, MergeOntoAnExistingColorIsAbsorbedTheSameWay) {
  const Color a = Byte3(0, 0, 0), b = Byte3(32, 0, 0), c = Byte3(16, 0, 0);
  const Color d = Byte3(0, 240, 0), e = Byte3(0, 0, 240);
  PaletteInfo fast;
  plain::Palette slow;
  for (const PaletteItem& item : {PaletteItem(a, 0, 0), PaletteItem(b, 1, 0), PaletteItem(c, 2, 0)}) {
    fast.AddPaletteItem(item);
    slow.AddPaletteItem(item);
  }
  fast.MergePaletteItems(0, 1);
  slow.closestPaletteItem1.reset();
  slow.closestPaletteItem2.reset();
  slow.MergePaletteItems(slow.ItemAt(0), slow.ItemAt(1));
  EXPECT_EQ(fast.Count(), 1);
  EXPECT_EQ(slow.Count(), 1);
  for (const PaletteItem& item : {PaletteItem(d, 0, 1), PaletteItem(e, 1, 1)}) {
    fast.AddPaletteItem(item);
    slow.AddPaletteItem(item);
  }
  ASSERT_GE(fast.closestPaletteItem1, 0);
  EXPECT_EQ(fast.ItemAt(fast.closestPaletteItem1).color, slow.closestPaletteItem1->color);
  EXPECT_EQ(fast.ItemAt(fast.closestPaletteItem2).color, slow.closestPaletteItem2->color);

  const auto items = fast.TakeItems();
  ExpectSamePalette(items, slow.Items());
  PaletteItem absorbed(c, 2, 0);
  absorbed.AddCoords({0, 1}, {0, 0});
  ExpectSamePalette(items, {PaletteItem(e, 1, 1), PaletteItem(d, 0, 1), absorbed});
}

// Every one of the 4096 quantized colors, each in one cell: the largest
// palette a photo can have, far too slow for the yardstick, so the result is
// checked for what must hold whatever the merge order.
TEST(WorstCasePalette, AllQuantizedColorsReduceToACompletePartition) {
  const auto image = MakeImage(64, [](int x, int y) {
    const int i = x + y * 64;
    return Byte3(16 * (i % 16), 16 * ((i / 16) % 16), 16 * (i / 256));
  });
  const auto palette = CreatePictureWorker::Convert(image, 64, 50, 0.1f);
  ASSERT_LE(palette.size(), 50u);
  ASSERT_GE(palette.size(), 2u);
  std::vector<int> seen(64 * 64, 0);
  for (const PaletteItem& item : palette) {
    ASSERT_EQ(item.xCoords.size(), item.yCoords.size());
    for (size_t i = 0; i < item.xCoords.size(); ++i) ++seen[size_t(item.xCoords[i] + item.yCoords[i] * 64)];
  }
  for (int count : seen) ASSERT_EQ(count, 1);
}

}  // namespace
}  // namespace tinto
