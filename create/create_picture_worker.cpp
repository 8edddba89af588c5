// CreatePictureWorker: the scan of the photo into quantized colors and the
// reduction of that palette by merging the closest pair.
#include "create/create_picture_worker.h"

#include <algorithm>
#include <utility>

#include "create/palette_info.h"
#include "platform/core/log.h"

namespace tinto {
namespace {

// The 16 levels per channel give at most 16^3 distinct scanned colors.
constexpr int kLevels = 16;

// A channel cut to 8 bits with its low bits cleared: one of 0, 16, ..., 240.
int QuantizedByte(float v) {
  if (!(v > 0.0f)) v = 0.0f;
  if (v > 1.0f) v = 1.0f;
  return static_cast<int>(v * 255.0f) & ~(256 / kLevels - 1);
}

float ByteToChannel(int byte) { return static_cast<float>(byte) / 255.0f; }

}  // namespace

CreatePictureWorker::~CreatePictureWorker() { Join(); }

Color CreatePictureWorker::Quantize(Color pixel) {
  return Color(ByteToChannel(QuantizedByte(pixel.r)), ByteToChannel(QuantizedByte(pixel.g)),
               ByteToChannel(QuantizedByte(pixel.b)), 1.0f);
}

std::vector<PaletteItem> CreatePictureWorker::Convert(const std::vector<Color>& pixels, int size,
                                                      int maxPaletteSize, float minPaletteDiff) {
  CreatePictureWorker worker;
  worker.InTexture = pixels;
  worker.InTextureWidth = size;
  worker.InTextureHeight = size;
  worker.MaxPaletteSize = maxPaletteSize;
  worker.MinPaletteDiff = minPaletteDiff;
  worker.Run();
  return std::move(worker.OutPaletteItems);
}

void CreatePictureWorker::Begin() {}

void CreatePictureWorker::DoWork() {
  OutPaletteItems = Process();
  Stop();
}

std::vector<PaletteItem> CreatePictureWorker::Process() {
  const int width = InTextureWidth;
  const int height = InTextureHeight;
  if (width < 0 || width != height ||
      InTexture.size() < size_t(std::max(width, 0)) * size_t(std::max(height, 0))) {
    Log::Error("photo conversion: need a square of ", width, " x ", height, " pixels, got ",
               InTexture.size(), " pixels");
    return {};
  }
  int maxPaletteSize = MaxPaletteSize;
  if (maxPaletteSize < 1) {
    Log::Warning("photo conversion: palette size ", maxPaletteSize, " raised to 1");
    maxPaletteSize = 1;
  }

  const size_t pixels = size_t(width) * size_t(height);
  PaletteInfo paletteInfo(int(std::min<size_t>(pixels, kLevels * kLevels * kLevels)));
  // Scanned colors are all quantized, so a table by level finds them faster than the map.
  std::vector<int> slotByLevels(kLevels * kLevels * kLevels, -1);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const Color pixel = InTexture[size_t(x) + size_t(y) * size_t(height)];
      const int r = QuantizedByte(pixel.r), g = QuantizedByte(pixel.g), b = QuantizedByte(pixel.b);
      int& slot = slotByLevels[size_t((r << 4) | g | (b >> 4))];
      if (slot >= 0) {
        paletteInfo.ItemAt(slot).AddCoords(x, y);
      } else {
        const Color color(ByteToChannel(r), ByteToChannel(g), ByteToChannel(b), 1.0f);
        slot = paletteInfo.AddPaletteItem(PaletteItem(color, x, y));
      }
    }
  }

  for (;;) {
    const int count = paletteInfo.Count();
    if (count <= maxPaletteSize &&
        (MinPaletteDiff == 0.0f || count < 2 ||
         paletteInfo.closestPaletteItemDiff >= MinPaletteDiff)) {
      break;
    }
    paletteInfo.MergePaletteItems(paletteInfo.closestPaletteItem1, paletteInfo.closestPaletteItem2);
  }
  return paletteInfo.TakeItems();
}

}  // namespace tinto
