// PNG and JPEG decoding and PNG encoding with SDL2_image. Needs no window
// and no video subsystem; safe to use from a worker thread.
#pragma once

#include "platform/gfx/image_codec.h"

namespace tinto {

// The frame size the decoder (libjpeg or libpng) reads from the bytes, which
// is what it will allocate for; false with the decoder's message when it
// refuses the header. Reads no pixel data.
bool DecoderFrameSize(const void* data, size_t size, ImageFormat format, int* width, int* height,
                      std::string* message);

class SdlImageCodec final : public ImageCodec {
 public:
  SdlImageCodec();
  ImageDecodeResult DecodeFile(const std::string& path, const ImageLimits& limits = {}) override;
  ImageDecodeResult DecodeMemory(const void* data, size_t size,
                                 const ImageLimits& limits = {}) override;
  // A JPEG decoded by libjpeg at the smallest of 1/1, 1/2, 1/4 and 1/8 whose
  // longer side is still maxSide or more; other images as DecodeFile.
  ImageDecodeResult DecodeFileToShow(const std::string& path, int maxSide,
                                     const ImageLimits& limits = {}) override;
  ImageEncodeResult EncodePngFile(const Texture& texture, const std::string& path) override;
  ImageEncodeResult EncodePng(const Texture& texture, std::vector<uint8_t>& out) override;
  // JPEG bytes of the texture at a quality of 1..100 (for photos handed to
  // other apps, and for tests that need a real JPEG).
  ImageEncodeResult EncodeJpeg(const Texture& texture, int quality, std::vector<uint8_t>& out);

 private:
  ImageDecodeResult ReadAndDecode(const std::string& path, const ImageLimits& limits);
  ImageDecodeResult DecodeBytes(const void* data, size_t size, const ImageLimits& limits);
};

}  // namespace tinto
