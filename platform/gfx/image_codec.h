// Reading and writing image files. Decoding turns a PNG or JPEG file (or the
// same bytes in memory) into an RGBA8 texture with the image's top row at the
// texture's top (texture row 0 is the bottom row); encoding writes a texture
// as PNG. The image size is checked against the caller's limits from the file
// header before any pixel is decoded, so a small file that claims a huge
// picture costs nothing. Failures never throw: they come back as a kind and a
// readable message. JPEG photos are turned upright by their Exif
// orientation. The SDL2_image implementation is SdlImageCodec in
// platform/sdl; headers can be inspected here without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/texture.h"

namespace tinto {

struct ImageLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  int64_t maxPixels = 40'000'000;
};

enum class ImageFormat { Unknown, Png, Jpeg };

enum class ImageError {
  None,
  FileMissing,   // no such file, or it cannot be opened
  NotAnImage,    // neither PNG nor JPEG (an empty file included)
  Broken,        // a PNG or JPEG that is truncated or corrupt
  TooLarge,      // larger than the limits (or than an image can be)
  WriteFailed,   // encoding or writing the output failed
};

// What a file header says, found without decoding pixels.
struct ImageHeader {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;   // as stored, before the orientation is applied
  int height = 0;
  // How a camera says the stored pixels should be turned to stand upright,
  // as the Exif orientation tag (1 = as stored, 6 = turn 90 degrees
  // clockwise, ...); 1 when the file says nothing.
  int orientation = 1;
  // False when the structure visibly stops early (a PNG without its end
  // chunk, a JPEG without its end marker).
  bool complete = false;
};

// Reads the format and the declared size from the first bytes of a file.
// Walks the PNG chunks or JPEG segments to set `complete`; never reads past size.
ImageHeader ReadImageHeader(const void* data, size_t size);

// The upright size: width and height swapped for the orientations that turn
// the picture a quarter.
inline bool OrientationSwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

// A copy of the texture turned and mirrored as the orientation says (a
// texture holding the image as stored); the same texture for orientation 1.
TexturePtr ApplyOrientation(const TexturePtr& stored, int orientation);

// The error for a header against the limits (applied to the upright size),
// with its message; None when it fits.
ImageError CheckImageHeader(const ImageHeader& header, const ImageLimits& limits,
                            std::string* message);

struct ImageDecodeResult {
  TexturePtr texture;  // null on failure
  ImageError error = ImageError::None;
  std::string message;  // empty on success
  explicit operator bool() const { return texture != nullptr; }
};

struct ImageEncodeResult {
  ImageError error = ImageError::None;
  std::string message;
  bool diskFull = false;  // the file could not be written for want of room
  explicit operator bool() const { return error == ImageError::None; }
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  virtual ImageDecodeResult DecodeFile(const std::string& path, const ImageLimits& limits = {}) = 0;
  virtual ImageDecodeResult DecodeMemory(const void* data, size_t size,
                                         const ImageLimits& limits = {}) = 0;
  // The same for an image that will be shown with its longer side at
  // maxSide pixels at most: a decoder that can decode smaller (a JPEG at a
  // half, a quarter or an eighth) may, as long as the longer side stays at
  // least maxSide, so a large photo never takes its full size in memory.
  // The caller still scales the result down to the size it shows.
  virtual ImageDecodeResult DecodeFileToShow(const std::string& path, int maxSide,
                                             const ImageLimits& limits = {}) {
    (void)maxSide;
    return DecodeFile(path, limits);
  }
  // Writes the texture as PNG; the file is replaced atomically (temporary
  // file, flush, rename), so a failure leaves any old file untouched.
  virtual ImageEncodeResult EncodePngFile(const Texture& texture, const std::string& path) = 0;
  // The PNG bytes of the texture (out is replaced).
  virtual ImageEncodeResult EncodePng(const Texture& texture, std::vector<uint8_t>& out) = 0;
};

}  // namespace tinto
