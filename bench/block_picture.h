// A picture file text for benchmarks: side x side cells in blocks of colors,
// so regions look like a drawing and most numbers have two digits. The same
// arguments always give the same text.
#pragma once

#include <random>
#include <string>

namespace tinto {

inline std::string MakeBlockPicture(const std::string& id, int side, int colors = 24) {
  std::mt19937 random(7);
  std::string text = "1\n" + id + "\nFalse,0\nFalse,0\n" + std::to_string(side) + "," +
                     std::to_string(side) + "\n";
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      text += std::to_string(((x / 7) * 5 + (y / 9) * 3) % colors);
      text += x + 1 < side ? ',' : '\n';
    }
  }
  for (int c = 0; c < colors; ++c) {
    text += std::to_string(float(random() % 256) / 255.0f) + "," +
            std::to_string(float(random() % 256) / 255.0f) + "," +
            std::to_string(float(random() % 256) / 255.0f) + "\n";
  }
  return text;
}

}  // namespace tinto
