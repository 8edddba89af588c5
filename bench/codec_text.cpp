// Image decoding and encoding, text layout with warm glyphs, and sound synthesis.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/synthesizer.h"
#include "platform/sdl/sdl_font.h"
#include "platform/sdl/sdl_image_codec.h"

namespace tinto {
namespace {

// A photo-like picture: smooth gradients with some texture, so JPEG and PNG
// work as hard as on a real photo.
TexturePtr PhotoLike(int w, int h) {
  auto t = MakeTexture(w, h);
  // The fixed seed gives the same pixels on every run, which keeps timings comparable.
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps at 32 bits, so the overflow is well defined. The next line takes
      // five of the high bits, giving noise from 0 to 31.
      noise = noise * 1664525u + 1013904223u;
      uint32_t n = (noise >> 24) & 0x1f;
      // The lowest byte rises from left to right, the second from top to bottom, and the third
      // holds the x ^ y texture under full alpha. At x = 2000 of 4000 the first gradient is 2000 *
      // 255 / 4000 = 127 before noise.
      t->SetPixel32(x, y, (uint32_t(x * 255 / w) + n) | (uint32_t(y * 255 / h) << 8) |
                              (uint32_t((x ^ y) & 0xff) << 16) | 0xff000000u);
    }
  return t;
}

void BM_DecodeJpeg4000x3000(benchmark::State& state) {
  SdlImageCodec codec;
  std::vector<uint8_t> jpeg;
  // Encoding happens once, outside the loop, so only decoding is timed.
  codec.EncodeJpeg(*PhotoLike(4000, 3000), 85, jpeg);
  for (auto _ : state) {
    ImageDecodeResult r = codec.DecodeMemory(jpeg.data(), jpeg.size());
    benchmark::DoNotOptimize(r.texture);
  }
  // Counts compressed bytes, so the reported rate is JPEG input per second, not decoded pixels.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(jpeg.size()));
}
BENCHMARK(BM_DecodeJpeg4000x3000)->Unit(benchmark::kMillisecond);

// A finished picture scaled up for sharing: flat cells of a few colors.
TexturePtr PixelArt(int w, int h, int cell) {
  auto t = MakeTexture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Integer division gives all pixels of a cell the same value, from 0 to 8. With cells of 16,
      // pixel (16, 16) is in cell (1, 1): 7 + 13 = 20, and 20 % 9 = 2.
      uint32_t c = uint32_t((x / cell) * 7 + (y / cell) * 13) % 9;
      // The largest product, 8 * 0x1d2b3f = 0xe959f8, fits in 24 bits, so the color never reaches
      // the alpha byte.
      t->SetPixel32(x, y, 0xff000000u | (c * 0x1d2b3f));
    }
  return t;
}

void BM_EncodePngPicture1024(benchmark::State& state) {
  SdlImageCodec codec;
  TexturePtr t = PixelArt(1024, 1024, 16);
  std::vector<uint8_t> png;
  for (auto _ : state) {
    codec.EncodePng(*t, png);
    benchmark::DoNotOptimize(png.data());
  }
  // Reports the size of the last PNG, so a faster encode that compresses worse shows up.
  state.counters["bytes"] = double(png.size());
}
BENCHMARK(BM_EncodePngPicture1024)->Unit(benchmark::kMillisecond);

// Same dimensions as the flat picture above, so the gap between the two timings comes from the
// content.
void BM_EncodePngPhoto1024(benchmark::State& state) {
  SdlImageCodec codec;
  TexturePtr t = PhotoLike(1024, 1024);
  std::vector<uint8_t> png;
  for (auto _ : state) {
    codec.EncodePng(*t, png);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_EncodePngPhoto1024)->Unit(benchmark::kMillisecond);

void BM_Layout2000Glyphs(benchmark::State& state) {
  SdlFontLibrary library(TINTO_SOURCE_DIR "/content");
  Font* font = library.Get("NotoSans-Regular");
  // The sentence has 46 characters, so the loop stops after 53 copies, at 2438. Of these 1961 are
  // not spaces, close to the 2000 in the benchmark's name.
  std::string text;
  while (text.size() < 2400) text += "Color every cell of the picture, 123 456 789. ";
  TextLayoutSettings settings;
  settings.box = Rect(0, 0, 1000, 1920);
  settings.fontSize = 36.0f;
  settings.overflow = TextOverflow::Wrap;
  TextGeometry geometry;
  font->Layout(text, settings, geometry);  // rasterizes the glyphs once
  for (auto _ : state) {
    font->Layout(text, settings, geometry);
    benchmark::DoNotOptimize(geometry.vertices.data());
  }
  // Counts six vertices to a glyph, as for a quad drawn as two triangles.
  state.counters["glyphs"] = double(geometry.vertices.size() / 6);
}
BENCHMARK(BM_Layout2000Glyphs)->Unit(benchmark::kMicrosecond);

// The opposite extreme to the long text: two digits in a small box, where the fixed cost of a
// Layout call weighs most.
void BM_LayoutCellNumber(benchmark::State& state) {
  SdlFontLibrary library(TINTO_SOURCE_DIR "/content");
  Font* font = library.Get("NotoSans-Bold");
  TextLayoutSettings settings;
  settings.box = Rect(0, 0, 40, 40);
  settings.fontSize = 28.0f;
  TextGeometry geometry;
  // Untimed first layout, so the loop does not measure the first use of these glyphs.
  font->Layout("12", settings, geometry);
  for (auto _ : state) {
    font->Layout("12", settings, geometry);
    benchmark::DoNotOptimize(geometry.vertices.data());
  }
}
BENCHMARK(BM_LayoutCellNumber);

void BM_SynthesizeMusicTrack(benchmark::State& state) {
  // Passing the result to DoNotOptimize keeps the compiler from dropping the synthesis as unused
  // work.
  for (auto _ : state) benchmark::DoNotOptimize(Synthesizer::MusicTrack(0));
}
BENCHMARK(BM_SynthesizeMusicTrack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinto
