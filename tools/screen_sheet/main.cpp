// screen_sheet: one PNG of thumbnails of screenshots, in the order given, for
// the README's look at every screen. Each screenshot is shrunk by a whole
// factor (the mean of each block of pixels) onto a card of the surface color.
//
//   screen_sheet OUT.png [--columns N] [--shrink K] SHOT.png...
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/texture.h"
#include "platform/sdl/sdl_image_codec.h"

namespace {

using tinto::Texture;
using tinto::TexturePtr;

constexpr int kGap = 24;
constexpr uint32_t kSurface = 0xfffdeff0u;  // (240, 239, 253)

// The mean of every k x k block.
TexturePtr Shrink(const Texture& image, int k) {
  TexturePtr small = tinto::MakeTexture(image.width() / k, image.height() / k);
  for (int y = 0; y < small->height(); ++y) {
    for (int x = 0; x < small->width(); ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < k; ++dy) {
        for (int dx = 0; dx < k; ++dx) {
          const uint32_t p = image.GetPixel32(x * k + dx, y * k + dy);
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xffu;
        }
      }
      uint32_t mean = 0;
      for (int c = 0; c < 4; ++c) mean |= ((sum[c] + uint32_t(k * k / 2)) / uint32_t(k * k)) << (8 * c);
      small->SetPixel32(x, y, mean);
    }
  }
  return small;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> shots;
  std::string out;
  int columns = 5;
  int shrink = 4;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--columns" && i + 1 < argc) {
      columns = std::max(1, std::atoi(argv[++i]));
    } else if (word == "--shrink" && i + 1 < argc) {
      shrink = std::max(1, std::atoi(argv[++i]));
    } else if (out.empty()) {
      out = word;
    } else {
      shots.push_back(word);
    }
  }
  if (out.empty() || shots.empty()) {
    std::fprintf(stderr, "usage: screen_sheet OUT.png [--columns N] [--shrink K] SHOT.png...\n");
    return 2;
  }
  tinto::SdlImageCodec codec;
  std::vector<TexturePtr> thumbs;
  int cellW = 0, cellH = 0;
  for (const std::string& shot : shots) {
    const tinto::ImageDecodeResult image = codec.DecodeFile(shot);
    if (!image) {
      std::fprintf(stderr, "screen_sheet: %s: %s\n", shot.c_str(), image.message.c_str());
      return 1;
    }
    thumbs.push_back(Shrink(*image.texture, shrink));
    cellW = std::max(cellW, thumbs.back()->width());
    cellH = std::max(cellH, thumbs.back()->height());
  }
  const int count = int(thumbs.size());
  const int cols = std::min(columns, count);
  const int rows = (count + cols - 1) / cols;
  Texture sheet(kGap + cols * (cellW + kGap), kGap + rows * (cellH + kGap));
  uint32_t* pixels = sheet.mutablePixels();
  std::fill(pixels, pixels + size_t(sheet.width()) * size_t(sheet.height()), kSurface);
  for (int i = 0; i < count; ++i) {
    // Textures keep the bottom row first: the first row of thumbnails is at the top.
    const int left = kGap + (i % cols) * (cellW + kGap);
    const int top = sheet.height() - kGap - (i / cols) * (cellH + kGap);
    const Texture& thumb = *thumbs[size_t(i)];
    for (int y = 0; y < thumb.height(); ++y) {
      for (int x = 0; x < thumb.width(); ++x) {
        sheet.SetPixel32(left + x, top - thumb.height() + y, thumb.GetPixel32(x, y) | 0xff000000u);
      }
    }
  }
  const tinto::ImageEncodeResult written = codec.EncodePngFile(sheet, out);
  if (!written) {
    std::fprintf(stderr, "screen_sheet: cannot write %s: %s\n", out.c_str(), written.message.c_str());
    return 1;
  }
  std::printf("%s: %d screens, %d x %d\n", out.c_str(), count, sheet.width(), sheet.height());
  return 0;
}
