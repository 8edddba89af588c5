// Small helpers shared by the converter tests: images built pixel by pixel
// and a bit-exact comparison of two palettes.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "model/palette_item.h"
#include "platform/core/color.h"

namespace tinto::testing_support {

// A color from 8-bit channels, as a decoded photo delivers it.
inline Color Byte3(int r, int g, int b) { return Color::RGBA8(r, g, b); }

// A size x size image whose pixel (x, y) is at x + y * size.
inline std::vector<Color> MakeImage(int size, const std::function<Color(int x, int y)>& pixel) {
  std::vector<Color> image(size_t(size) * size_t(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) image[size_t(x + y * size)] = pixel(x, y);
  }
  return image;
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline void ExpectSamePalette(const std::vector<PaletteItem>& actual,
                              const std::vector<PaletteItem>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    const Color a = actual[i].color, e = expected[i].color;
    EXPECT_TRUE(SameBits(a.r, e.r) && SameBits(a.g, e.g) && SameBits(a.b, e.b) &&
                SameBits(a.a, e.a))
        << "entry " << i << ": (" << a.r << ", " << a.g << ", " << a.b << ") vs (" << e.r << ", "
        << e.g << ", " << e.b << ")";
    EXPECT_EQ(actual[i].xCoords, expected[i].xCoords) << "entry " << i;
    EXPECT_EQ(actual[i].yCoords, expected[i].yCoords) << "entry " << i;
  }
}

}  // namespace tinto::testing_support
