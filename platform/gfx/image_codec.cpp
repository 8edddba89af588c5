// Header inspection for PNG and JPEG: the declared size and whether the
// file's structure reaches its end marker, read without decoding pixels.
#include "platform/gfx/image_codec.h"

#include <cstring>

namespace tinto {
namespace {

// Each byte is widened to uint32_t before shifting; a plain byte would promote to int, where 0x80
// << 24 does not fit.
uint32_t ReadBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t ReadBE16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

// Sizes beyond int range are reported as the largest int, which no limit accepts.
int ClampToInt(uint32_t v) { return v > 0x7fffffffu ? 0x7fffffff : int(v); }

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

ImageHeader ReadPng(const uint8_t* data, size_t size) {
  ImageHeader h;
  h.format = ImageFormat::Png;
  // The first chunk must be a 13-byte IHDR.
  if (size < 8 + 8 + 13 || ReadBE32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    // The format stays Png with a 0 x 0 size, so CheckImageHeader reports Broken rather than
    // NotAnImage.
    return h;
  }
  h.width = ClampToInt(ReadBE32(data + 16));
  h.height = ClampToInt(ReadBE32(data + 20));
  // Chunks start right after the 8-byte signature. Positions are 64-bit so that a declared length
  // near 4 GB cannot wrap the sum past the bounds check. IHDR's 13 bytes take the first step from
  // 8 to 8 + 12 + 13 = 33.
  uint64_t pos = 8;
  while (pos + 8 <= size) {
    uint64_t length = ReadBE32(data + pos);
    const uint8_t* type = data + pos + 4;
    uint64_t next = pos + 12 + length;  // length, type, data, CRC
    if (next > size) break;
    if (std::memcmp(type, "IEND", 4) == 0) {
      h.complete = true;
      break;
    }
    pos = next;
  }
  return h;
}

uint32_t Read32(const uint8_t* p, bool bigEndian) {
  return bigEndian ? ReadBE32(p) : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}
uint32_t Read16(const uint8_t* p, bool bigEndian) {
  return bigEndian ? ReadBE16(p) : (uint32_t(p[1]) << 8) | p[0];
}

// The orientation tag of an Exif block (the APP1 payload), or 1.
int ExifOrientation(const uint8_t* p, size_t size) {
  // 14 bytes cover the 6-byte identifier and the 8-byte TIFF header, so the byte order and the
  // directory offset below can be read.
  if (size < 14 || std::memcmp(p, "Exif\0\0", 6) != 0) return 1;
  const uint8_t* tiff = p + 6;
  const size_t tiffSize = size - 6;
  bool big;
  if (tiff[0] == 'M' && tiff[1] == 'M') big = true;
  else if (tiff[0] == 'I' && tiff[1] == 'I') big = false;
  else return 1;
  uint64_t ifd = Read32(tiff + 4, big);
  if (ifd + 2 > tiffSize) return 1;
  uint32_t count = Read16(tiff + ifd, big);
  for (uint32_t i = 0; i < count; ++i) {
    // Offsets count from the TIFF header, not from the payload. A directory at 8 has its entry
    // count there, entry 0 at 10 and entry 1 at 22. The count comes from the file, so each entry
    // is checked against the block's end.
    uint64_t entry = ifd + 2 + uint64_t(i) * 12;
    if (entry + 12 > tiffSize) return 1;
    if (Read16(tiff + entry, big) == 0x0112 && Read16(tiff + entry + 2, big) == 3) {
      uint32_t value = Read16(tiff + entry + 8, big);
      return value >= 1 && value <= 8 ? int(value) : 1;
    }
  }
  return 1;
}

bool IsJpegStartOfFrame(uint8_t m) {
  // C0..CF are frame headers except DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

ImageHeader ReadJpeg(const uint8_t* data, size_t size) {
  ImageHeader h;
  h.format = ImageFormat::Jpeg;
  bool haveFrame = false;
  size_t pos = 2;
  while (pos < size) {
    if (data[pos] != 0xff) return h;  // garbage where a marker belongs
    while (pos < size && data[pos] == 0xff) ++pos;  // fill bytes
    if (pos >= size) return h;
    uint8_t marker = data[pos++];
    if (marker == 0xd9) {
      h.complete = haveFrame;
      return h;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    if (pos + 2 > size) return h;
    size_t length = ReadBE16(data + pos);
    // The length counts its own two bytes, so less than 2 is invalid, and the whole segment must
    // lie inside the buffer before its payload is read.
    if (length < 2 || pos + length > size) return h;
    // The orientation test keeps a later APP1 segment, such as XMP, from resetting a value already
    // found.
    if (marker == 0xe1 && !haveFrame && h.orientation == 1) {
      h.orientation = ExifOrientation(data + pos + 2, length - 2);
    }
    if (IsJpegStartOfFrame(marker) && !haveFrame) {
      // Length, precision, height and width take 2 + 1 + 2 + 2 = 7 bytes, with the height first.
      if (length < 7) return h;
      h.height = int(ReadBE16(data + pos + 3));
      h.width = int(ReadBE16(data + pos + 5));
      haveFrame = true;
    }
    pos += length;
    if (marker == 0xda) {
      // Entropy-coded data runs to the next marker that is neither a stuffed
      // zero nor a restart marker.
      for (;;) {
        const void* ff = std::memchr(data + pos, 0xff, size - pos);
        if (!ff) return h;
        pos = size_t(static_cast<const uint8_t*>(ff) - data);
        if (pos + 1 >= size) return h;
        uint8_t next = data[pos + 1];
        if (next == 0x00 || (next >= 0xd0 && next <= 0xd7) || next == 0xff) {
          // Of two 0xff bytes only the first is skipped, since the second may begin a marker; the
          // other pairs are passed whole.
          pos += (next == 0xff) ? 1 : 2;
          continue;
        }
        // pos rests on the marker's 0xff, where the outer loop expects it; progressive files go on
        // with more tables and scans.
        break;
      }
    }
  }
  return h;
}

}  // namespace

ImageHeader ReadImageHeader(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (bytes && size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return ReadPng(bytes, size);
  if (bytes && size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
    return ReadJpeg(bytes, size);
  }
  return {};
}

ImageError CheckImageHeader(const ImageHeader& header, const ImageLimits& limits,
                            std::string* message) {
  auto fail = [&](ImageError e, std::string text) {
    if (message) *message = std::move(text);
    return e;
  };
  if (header.format == ImageFormat::Unknown) return fail(ImageError::NotAnImage, "not a PNG or JPEG image");
  const char* kind = header.format == ImageFormat::Png ? "PNG" : "JPEG";
  if (header.width <= 0 || header.height <= 0) {
    return fail(ImageError::Broken, std::string("broken ") + kind + " header");
  }
  // The limits apply to the upright picture: 4000 x 3000 stored with orientation 6 is checked as
  // 3000 x 4000.
  const bool swap = OrientationSwapsAxes(header.orientation);
  const int width = swap ? header.height : header.width;
  const int height = swap ? header.width : header.height;
  // With the default limits 8192 x 8192 passes on both sides but makes 67,108,864 pixels, over the
  // 40,000,000 allowed.
  if (width > limits.maxWidth || height > limits.maxHeight ||
      int64_t(width) * int64_t(height) > limits.maxPixels) {
    return fail(ImageError::TooLarge,
                std::string(kind) + " image is " + std::to_string(width) + " x " +
                    std::to_string(height) + ", larger than the limit of " +
                    std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) +
                    " and " + std::to_string(limits.maxPixels) + " pixels");
  }
  // Tested after the size, so an oversized file that is also cut short reports TooLarge.
  if (!header.complete) return fail(ImageError::Broken, std::string(kind) + " image is truncated");
  if (message) message->clear();
  return ImageError::None;
}

TexturePtr ApplyOrientation(const TexturePtr& stored, int orientation) {
  // The caller gets the same pointer back here, so writing to the result would also change the
  // stored texture.
  if (!stored || orientation <= 1 || orientation > 8) return stored;
  const int w = stored->width(), h = stored->height();
  const bool swap = OrientationSwapsAxes(orientation);
  const int ow = swap ? h : w, oh = swap ? w : h;
  auto out = MakeTexture(ow, oh);
  const uint32_t* src = stored->pixels();
  uint32_t* dst = out->mutablePixels();
  // Worked out with rows counted from the top, as the tag describes them:
  // for each upright pixel (dx, dy), the stored pixel (sx, sy) it shows.
  for (int dy = 0; dy < oh; ++dy) {
    for (int dx = 0; dx < ow; ++dx) {
      int sx, sy;
      switch (orientation) {
        case 2: sx = w - 1 - dx; sy = dy; break;
        case 3: sx = w - 1 - dx; sy = h - 1 - dy; break;
        case 4: sx = dx; sy = h - 1 - dy; break;
        case 5: sx = dy; sy = dx; break;
        case 6: sx = dy; sy = h - 1 - dx; break;
        case 7: sx = w - 1 - dy; sy = h - 1 - dx; break;
        default: sx = w - 1 - dy; sy = dx; break;  // 8
      }
      // Both textures keep row 0 at the bottom, so both row numbers are flipped. For orientation 6
      // and a stored 3 x 2 image, dx = dy = 0 gives sx = 0, sy = 1: dst[4], the upper left, takes
      // src[0], the lower left.
      dst[size_t(oh - 1 - dy) * size_t(ow) + size_t(dx)] = src[size_t(h - 1 - sy) * size_t(w) + size_t(sx)];
    }
  }
  return out;
}

}  // namespace tinto
