// Draws the game's desktop icon: the daily paintbrush picture on a rounded
// plate of the game's surface color. Every size shows whole cells of whole
// pixels (a cell is k x k pixels for the largest k that leaves a margin);
// the two smallest are the 64 px icon reduced by whole factors, each pixel
// the mean of its square. The SVG draws each cell as a square.
//
//   desktop_icons [SOURCE_DIR]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "model/picture_information.h"
#include "platform/gfx/texture.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"

namespace fs = std::filesystem;
using namespace tinto;

namespace {

constexpr const char* kAppId = "io.github.tinto.Tinto";
constexpr Color kPlate = Color::RGBA8(240, 239, 253);
// The picture covers at most this share of the plate's side.
constexpr float kPictureShare = 0.78f;
// The plate's corner radius as a share of its side.
constexpr float kCornerShare = 0.22f;

// Inside the rounded square of side size, for the pixel at (x, y): the
// share of the pixel covered, from 16 x 16 samples.
float PlateCover(int size, int x, int y) {
  const float r = kCornerShare * float(size);
  int inside = 0;
  for (int sy = 0; sy < 16; ++sy) {
    for (int sx = 0; sx < 16; ++sx) {
      const float px = float(x) + (float(sx) + 0.5f) / 16.0f;
      const float py = float(y) + (float(sy) + 0.5f) / 16.0f;
      const float cx = std::clamp(px, r, float(size) - r);
      const float cy = std::clamp(py, r, float(size) - r);
      inside += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    }
  }
  return float(inside) / 256.0f;
}

// Rows top first, as images are written.
std::unique_ptr<Texture> Draw(PictureInformation& picture, int size) {
  auto drawn = std::make_unique<Texture>(size, size);
  Texture& image = *drawn;
  const int cellsX = picture.XCells();
  const int cellsY = picture.YCells();
  const int k = std::max(1, int(std::floor(kPictureShare * float(size) / float(std::max(cellsX, cellsY)))));
  const int left = (size - k * cellsX) / 2;
  const int top = (size - k * cellsY) / 2;
  const CellGrid& cells = picture.ColorNumbers();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Color c = kPlate.WithAlpha(PlateCover(size, x, y));
      const int cx = (x - left) / k;
      const int cyFromTop = (y - top) / k;
      if (x >= left && y >= top && cx < cellsX && cyFromTop < cellsY) {
        // The picture's rows are stored bottom first.
        const int index = cells[size_t(cellsY - 1 - cyFromTop)][size_t(cx)];
        if (index >= 0) c = picture.Colors()[size_t(index)].WithAlpha(1.0f);
      }
      image.SetPixel(x, size - 1 - y, c);  // textures keep the bottom row first
    }
  }
  return drawn;
}

// Each pixel the mean of a factor x factor square (colors weighted by alpha).
std::unique_ptr<Texture> Reduce(const Texture& big, int factor) {
  const int size = big.width() / factor;
  auto reduced = std::make_unique<Texture>(size, size);
  Texture& small = *reduced;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const Color p = big.GetPixel(x * factor + dx, y * factor + dy);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      }
      const float n = float(factor * factor);
      small.SetPixel(x, y, a > 0 ? Color(r / a, g / a, b / a, a / n) : Color::Clear());
    }
  }
  return reduced;
}

std::string Hex(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                int(std::lround(c.b * 255)));
  return text;
}

std::string Svg(PictureInformation& picture) {
  const int cellsX = picture.XCells();
  const int cellsY = picture.YCells();
  const int side = 64;  // the drawing's units: cells of one unit on a plate of 64
  std::ostringstream out;
  const float corner = kCornerShare * float(side);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " << side << " "
      << side << "\" shape-rendering=\"crispEdges\">\n"
      << "  <rect width=\"" << side << "\" height=\"" << side << "\" rx=\"" << corner << "\" fill=\"" << Hex(kPlate)
      << "\"/>\n";
  const float scale = kPictureShare * float(side) / float(std::max(cellsX, cellsY));
  out << "  <g transform=\"translate(" << (float(side) - scale * float(cellsX)) / 2.0f << " "
      << (float(side) - scale * float(cellsY)) / 2.0f << ") scale(" << scale << ")\">\n";
  const CellGrid& cells = picture.ColorNumbers();
  for (int row = 0; row < cellsY; ++row) {
    // Runs of one color on a row are one rectangle.
    int x = 0;
    while (x < cellsX) {
      const int index = cells[size_t(cellsY - 1 - row)][size_t(x)];
      int end = x + 1;
      while (end < cellsX && cells[size_t(cellsY - 1 - row)][size_t(end)] == index) ++end;
      if (index >= 0) {
        out << "    <rect x=\"" << x << "\" y=\"" << row << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
            << Hex(picture.Colors()[size_t(index)]) << "\"/>\n";
      }
      x = end;
    }
  }
  out << "  </g>\n</svg>\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path source = argc > 1 ? fs::path(argv[1]) : fs::path(TINTO_SOURCE_DIR);
  const FileData file = ReadWholeFile(source / "content/pictures/daily/daily_lower_left_paintbrush.csv");
  if (!file) {
    std::fprintf(stderr, "desktop_icons: cannot read the paintbrush picture: %s\n", file.error.c_str());
    return 1;
  }
  PictureInformation picture(file.bytes);
  if (!picture.LoadPictureFile()) {
    std::fprintf(stderr, "desktop_icons: the paintbrush picture is invalid: %s\n", picture.invalidReason.c_str());
    return 1;
  }
  SdlImageCodec codec;
  const fs::path icons = source / "app/desktop/icons/hicolor";
  int failures = 0;
  auto write = [&](const Texture& image, const fs::path& path) {
    fs::create_directories(path.parent_path());
    if (!codec.EncodePngFile(image, path.string())) {
      std::fprintf(stderr, "desktop_icons: cannot write %s\n", path.c_str());
      ++failures;
    }
  };
  const std::unique_ptr<Texture> base = Draw(picture, 64);
  for (int size : {16, 32, 48, 64, 128, 256, 512}) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::unique_ptr<Texture> image = size < 48 ? Reduce(*base, 64 / size) : Draw(picture, size);
    write(*image, icons / folder / "apps" / (std::string(kAppId) + ".png"));
    if (size == 256) write(*image, source / "content/assets/icons/app_icon.png");
  }
  fs::create_directories(icons / "scalable/apps");
  const FileStatus svg = WriteFileAtomic(icons / "scalable/apps" / (std::string(kAppId) + ".svg"), Svg(picture));
  if (!svg) {
    std::fprintf(stderr, "desktop_icons: %s\n", svg.error.c_str());
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
