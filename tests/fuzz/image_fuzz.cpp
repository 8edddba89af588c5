// Image decoding for photos and the gallery: any bytes as an image file,
// decoded within limits like the create screen's. A decoded image is never
// larger than the limits, whatever its header claimed.
#include "tests/fuzz/fuzz_support.h"
#include "platform/sdl/sdl_image_codec.h"

using namespace tinto;

namespace {
SdlImageCodec* codec = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  codec = new SdlImageCodec;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ImageLimits limits{1024, 1024, 512 * 512};
  const ImageHeader header = ReadImageHeader(data, size);
  std::string message;
  CheckImageHeader(header, limits, &message);
  const ImageDecodeResult decoded = codec->DecodeMemory(data, size, limits);
  if (!decoded) {
    fuzz::Require(!decoded.message.empty(), "a refused image does not say why");
    return 0;
  }
  const Texture& image = *decoded.texture;
  fuzz::Require(image.width() > 0 && image.height() > 0, "an image without pixels");
  fuzz::Require(image.width() <= limits.maxWidth && image.height() <= limits.maxHeight, "an image past the limits");
  fuzz::Require(int64_t(image.width()) * image.height() <= limits.maxPixels, "more pixels than the limit");
  return 0;
}
