// PNG and JPEG through SDL2_image. Bytes are inspected before decoding so
// the size limit and truncation are caught without touching pixels; decoded
// rows are converted straight into the texture, bottom row first.
#include "platform/sdl/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

// Files larger than this are refused before reading: no PNG or JPEG within
// the default limits comes near it.
constexpr int64_t kMaxFileBytes = 512ll * 1024 * 1024;

ImageDecodeResult Failure(ImageError error, std::string message) {
  ImageDecodeResult r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

ImageEncodeResult EncodeFailure(std::string message) {
  return ImageEncodeResult{ImageError::WriteFailed, std::move(message)};
}

// An SDL stream that appends to a byte vector, so encoders can write to memory.
struct VectorStream {
  std::vector<uint8_t>* bytes;
  size_t position = 0;

  static SDL_RWops* Open(VectorStream* s) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = s;
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(Self(c)->bytes->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
      VectorStream* self = Self(c);
      Sint64 base = whence == RW_SEEK_SET ? 0
                    : whence == RW_SEEK_CUR ? Sint64(self->position)
                                            : Sint64(self->bytes->size());
      if (base + offset < 0) return -1;
      self->position = size_t(base + offset);
      return Sint64(self->position);
    };
    rw->read = [](SDL_RWops* c, void* ptr, size_t size, size_t count) -> size_t {
      VectorStream* self = Self(c);
      if (size == 0 || self->position >= self->bytes->size()) return 0;
      size_t n = std::min(count, (self->bytes->size() - self->position) / size);
      std::memcpy(ptr, self->bytes->data() + self->position, n * size);
      self->position += n * size;
      return n;
    };
    rw->write = [](SDL_RWops* c, const void* ptr, size_t size, size_t count) -> size_t {
      VectorStream* self = Self(c);
      size_t n = size * count;
      if (self->position + n > self->bytes->size()) self->bytes->resize(self->position + n);
      std::memcpy(self->bytes->data() + self->position, ptr, n);
      self->position += n;
      return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
      SDL_FreeRW(c);
      return 0;
    };
    return rw;
  }
  static VectorStream* Self(SDL_RWops* c) { return static_cast<VectorStream*>(c->hidden.unknown.data1); }
};

// An RGBA32 surface holding the texture with its top row first.
SDL_Surface* SurfaceFromTexture(const Texture& texture) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const int w = texture.width();
  const int h = texture.height();
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    std::memcpy(row, texture.pixels() + size_t(h - 1 - y) * size_t(w), size_t(w) * 4);
  }
  return s;
}

// Copies a decoded surface into a new texture, flipping rows.
TexturePtr TextureFromSurface(SDL_Surface* surface, std::string* error) {
  SDL_Surface* source = surface;
  SDL_Surface* converted = nullptr;
  // Indexed images need their palette applied and a see-through color key
  // turned into alpha, which SDL's surface conversion does; other rows
  // convert one by one straight into the texture.
  if (surface->format->palette || SDL_HasColorKey(surface)) {
    converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) {
      *error = std::string("cannot convert image: ") + SDL_GetError();
      return nullptr;
    }
    source = converted;
  }
  const int w = source->w;
  const int h = source->h;
  auto texture = MakeTexture(w, h);
  uint32_t* pixels = texture->mutablePixels();
  if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
  bool ok = true;
  for (int y = 0; y < h && ok; ++y) {
    const auto* row = static_cast<const uint8_t*>(source->pixels) + size_t(y) * size_t(source->pitch);
    ok = SDL_ConvertPixels(w, 1, source->format->format, row, source->pitch, SDL_PIXELFORMAT_RGBA32,
                           pixels + size_t(h - 1 - y) * size_t(w), w * 4) == 0;
  }
  if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  if (converted) SDL_FreeSurface(converted);
  if (!ok) {
    *error = std::string("cannot convert image: ") + SDL_GetError();
    return nullptr;
  }
  return texture;
}

}  // namespace

SdlImageCodec::SdlImageCodec() {
  static std::once_flag once;
  std::call_once(once, [] {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) {
      Log::Warning("image codec: SDL_image could not start PNG and JPEG support: ", IMG_GetError());
    }
  });
}

ImageDecodeResult SdlImageCodec::DecodeFile(const std::string& path, const ImageLimits& limits) {
  ImageDecodeResult r = ReadAndDecode(path, limits);
  if (!r) {
    r.message = path + ": " + r.message;
    // The message goes back with the result; the caller reports it once.
    Log::Debug("image codec: ", r.message);
  }
  return r;
}

ImageDecodeResult SdlImageCodec::ReadAndDecode(const std::string& path, const ImageLimits& limits) {
  // One read that neither blocks on a pipe nor follows a file that grows.
  const FileData file = ReadWholeFile(path, uint64_t(kMaxFileBytes));
  if (!file) {
    std::error_code ec;
    if (file.notFound) return Failure(ImageError::FileMissing, "no such image file");
    if (std::filesystem::is_directory(path, ec)) return Failure(ImageError::FileMissing, "a folder, not an image file");
    if (file.notRegular) return Failure(ImageError::FileMissing, "not a regular file");
    if (file.tooLarge) {
      return Failure(ImageError::TooLarge, "the file has more than " + std::to_string(kMaxFileBytes) +
                                               " bytes, too many for an image");
    }
    return Failure(ImageError::FileMissing, "cannot read the file: " + file.error);
  }
  return DecodeBytes(file.bytes.data(), file.bytes.size(), limits);
}

ImageDecodeResult SdlImageCodec::DecodeMemory(const void* data, size_t size, const ImageLimits& limits) {
  ImageDecodeResult r = DecodeBytes(data, size, limits);
  if (!r) Log::Debug("image codec: ", r.message);
  return r;
}

ImageDecodeResult SdlImageCodec::DecodeBytes(const void* data, size_t size, const ImageLimits& limits) {
  ImageHeader header = ReadImageHeader(data, size);
  std::string message;
  ImageError error = CheckImageHeader(header, limits, &message);
  if (error != ImageError::None) return Failure(error, message);
  if (size > size_t(INT32_MAX)) return Failure(ImageError::TooLarge, "image data too large");

  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (!rw) return Failure(ImageError::Broken, std::string("cannot read image data: ") + SDL_GetError());
  const char* type = header.format == ImageFormat::Png ? "PNG" : "JPG";
  SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, type);
  if (!surface) {
    return Failure(ImageError::Broken, std::string("cannot decode ") + type + " image: " + IMG_GetError());
  }
  TexturePtr texture;
  if (surface->w != header.width || surface->h != header.height) {
    message = "decoded size differs from the header";
  } else {
    texture = TextureFromSurface(surface, &message);
  }
  SDL_FreeSurface(surface);
  if (!texture) return Failure(ImageError::Broken, message);
  ImageDecodeResult r;
  r.texture = ApplyOrientation(texture, header.orientation);
  return r;
}

ImageEncodeResult SdlImageCodec::EncodePng(const Texture& texture, std::vector<uint8_t>& out) {
  out.clear();
  if (texture.width() <= 0 || texture.height() <= 0) return EncodeFailure("cannot encode an empty texture");
  SDL_Surface* surface = SurfaceFromTexture(texture);
  if (!surface) return EncodeFailure(std::string("cannot encode PNG: ") + SDL_GetError());
  VectorStream stream{&out};
  SDL_RWops* rw = VectorStream::Open(&stream);
  int rc = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
  SDL_FreeSurface(surface);
  if (rc != 0 || out.empty()) {
    out.clear();
    return EncodeFailure(std::string("cannot encode PNG: ") + IMG_GetError());
  }
  return {};
}

ImageEncodeResult SdlImageCodec::EncodeJpeg(const Texture& texture, int quality, std::vector<uint8_t>& out) {
  out.clear();
  if (texture.width() <= 0 || texture.height() <= 0) return EncodeFailure("cannot encode an empty texture");
  SDL_Surface* surface = SurfaceFromTexture(texture);
  if (!surface) return EncodeFailure(std::string("cannot encode JPEG: ") + SDL_GetError());
  VectorStream stream{&out};
  SDL_RWops* rw = VectorStream::Open(&stream);
  int rc = rw ? IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100)) : -1;
  SDL_FreeSurface(surface);
  if (rc != 0 || out.empty()) {
    out.clear();
    return EncodeFailure(std::string("cannot encode JPEG: ") + IMG_GetError());
  }
  return {};
}

ImageEncodeResult SdlImageCodec::EncodePngFile(const Texture& texture, const std::string& path) {
  std::vector<uint8_t> bytes;
  ImageEncodeResult r = EncodePng(texture, bytes);
  if (!r) {
    Log::Debug("image codec: ", path, ": ", r.message);
    return r;
  }
  const FileStatus written =
      WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written) {
    Log::Debug("image codec: ", written.error);
    return EncodeFailure(written.error);
  }
  return {};
}

}  // namespace tinto
