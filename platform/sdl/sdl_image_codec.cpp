// PNG and JPEG through SDL2_image. Bytes are inspected before decoding so
// the size limit and truncation are caught without touching pixels; decoded
// rows are converted straight into the texture, bottom row first.
//
// The size checked is the one the decoder itself will allocate for: SDL2_image
// decodes with libjpeg and libpng, so their own header readers are asked for
// the frame size. A walk of our own could be fooled by bytes the decoder
// reads differently (a JPEG that hides a second frame header behind junk).
#include "platform/sdl/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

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
  // Borrowed, not owned: the vector and this struct must both outlive the SDL_RWops that points at
  // them.
  std::vector<uint8_t>* bytes;
  // Where the next read or write starts. A seek may leave it beyond the end of the vector.
  size_t position = 0;

  // Returns null when SDL cannot allocate the stream. The callbacks capture nothing, so they
  // convert to the plain function pointers SDL expects and find their state again through data1.
  static SDL_RWops* Open(VectorStream* s) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = s;
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(Self(c)->bytes->size()); };
    // Works on the vector's current size: with 10 bytes written, an offset of -4 from the end
    // gives position 6. A target before the start returns -1 and leaves the position as it was,
    // while one past the end is accepted.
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
      // Only whole items are read. With 10 bytes, position 4, size 4 and count 3, the 6 bytes left
      // hold one item, so the position becomes 8 and the last 2 bytes stay unread.
      size_t n = std::min(count, (self->bytes->size() - self->position) / size);
      std::memcpy(ptr, self->bytes->data() + self->position, n * size);
      self->position += n * size;
      return n;
    };
    rw->write = [](SDL_RWops* c, const void* ptr, size_t size, size_t count) -> size_t {
      VectorStream* self = Self(c);
      size_t n = size * count;
      // A write in the middle overwrites and grows only by what sticks out: 4 bytes at position 8
      // of 10 resize the vector to 12. After a seek past the end, resize fills the gap with zeros.
      if (self->position + n > self->bytes->size()) self->bytes->resize(self->position + n);
      std::memcpy(self->bytes->data() + self->position, ptr, n);
      self->position += n;
      return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
      // Frees the SDL_RWops alone; the vector keeps its bytes for the caller.
      SDL_FreeRW(c);
      return 0;
    };
    return rw;
  }
  static VectorStream* Self(SDL_RWops* c) { return static_cast<VectorStream*>(c->hidden.unknown.data1); }
};

// An RGBA32 surface holding the texture with its top row first.
SDL_Surface* SurfaceFromTexture(const Texture& texture) {
  // RGBA32 means the byte order R, G, B, A in memory on any endianness, so rows can be copied
  // without touching channels. The caller frees the surface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const int w = texture.width();
  const int h = texture.height();
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, which SDL may pad beyond w * 4 bytes.
    auto* row = reinterpret_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    // Textures keep the bottom row first: with h = 3, surface row 0 comes from texture row 2.
    std::memcpy(row, texture.pixels() + size_t(h - 1 - y) * size_t(w), size_t(w) * 4);
  }
  return s;
}

// Copies a decoded surface into a new texture, flipping rows.
TexturePtr TextureFromSurface(SDL_Surface* surface, std::string* error) {
  // source only points at the surface to read. The caller keeps ownership of the one passed in,
  // and converted is the only one freed here.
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
  // Some surfaces, such as RLE-encoded ones, have valid pixels only while locked, so the pointer
  // is read inside the loop, after this.
  if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
  bool ok = true;
  for (int y = 0; y < h && ok; ++y) {
    const auto* row = static_cast<const uint8_t*>(source->pixels) + size_t(y) * size_t(source->pitch);
    // One row per call lets each row pick its own destination: with h = 3, row 0 lands in texture
    // row 2. The first failing row ends the loop.
    ok = SDL_ConvertPixels(w, 1, source->format->format, row, source->pitch, SDL_PIXELFORMAT_RGBA32,
                           pixels + size_t(h - 1 - y) * size_t(w), w * 4) == 0;
  }
  if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  // Released before ok is looked at, so success and failure both clean up.
  if (converted) SDL_FreeSurface(converted);
  if (!ok) {
    *error = std::string("cannot convert image: ") + SDL_GetError();
    return nullptr;
  }
  return texture;
}

// libjpeg reports fatal errors through a callback that must not return: it
// jumps back to the reader with the message kept.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void QuietJpegMessage(j_common_ptr, int) {}

// The frame size libjpeg finds in the bytes, read the way its decoder reads
// them (junk skipped, the first frame header taken); false with a message
// when libjpeg cannot read a header at all. Nothing with a destructor lives
// in this function, since an error jumps out of libjpeg into it.
bool JpegFrameSize(const uint8_t* data, size_t size, int* width, int* height, char* message,
                   size_t messageSize) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnJpegError;
  errors.manager.emit_message = QuietJpegMessage;
  errors.message[0] = 0;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    std::snprintf(message, messageSize, "%s", errors.message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  *width = info.image_width > 0x7fffffffu ? 0x7fffffff : int(info.image_width);
  *height = info.image_height > 0x7fffffffu ? 0x7fffffff : int(info.image_height);
  jpeg_destroy_decompress(&info);
  return true;
}

// The output size of a JPEG decoded at 1/denominator, and whether libjpeg
// can give it as RGBA (not a CMYK file); false when it cannot read it.
bool JpegScaledSize(const uint8_t* data, size_t size, int denominator, int* width, int* height) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnJpegError;
  errors.manager.emit_message = QuietJpegMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  const bool rgb = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr ||
                   info.jpeg_color_space == JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = unsigned(denominator);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(&info);
  *width = int(info.output_width);
  *height = int(info.output_height);
  jpeg_destroy_decompress(&info);
  return rgb;
}

// Decodes a JPEG at 1/denominator into pixels (width x height, as
// JpegScaledSize gave), bottom row first; false on any error, pixels then
// partly written. No object with a destructor lives here: an error jumps
// out of libjpeg into this function.
bool DecodeJpegScaled(const uint8_t* data, size_t size, int denominator, uint32_t* pixels, int width,
                      int height) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnJpegError;
  errors.manager.emit_message = QuietJpegMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.scale_num = 1;
  info.scale_denom = unsigned(denominator);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  if (int(info.output_width) != width || int(info.output_height) != height || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + size_t(height - 1 - int(info.output_scanline)) * size_t(width));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The size libpng reads from the IHDR chunk; false with libpng's message
// when it refuses the header.
bool PngFrameSize(const uint8_t* data, size_t size, int* width, int* height, std::string* message) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    *message = image.message;
    png_image_free(&image);
    return false;
  }
  *width = image.width > 0x7fffffffu ? 0x7fffffff : int(image.width);
  *height = image.height > 0x7fffffffu ? 0x7fffffff : int(image.height);
  png_image_free(&image);
  return true;
}

}  // namespace

bool DecoderFrameSize(const void* data, size_t size, ImageFormat format, int* width, int* height,
                      std::string* message) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (format == ImageFormat::Jpeg) {
    char text[JMSG_LENGTH_MAX] = {};
    if (JpegFrameSize(bytes, size, width, height, text, sizeof text)) return true;
    *message = text;
    return false;
  }
  if (format == ImageFormat::Png) return PngFrameSize(bytes, size, width, height, message);
  *message = "not a PNG or JPEG image";
  return false;
}

SdlImageCodec::SdlImageCodec() {
  static std::once_flag once;
  // Runs once per process, however many codecs are built and from whichever threads.
  std::call_once(once, [] {
    int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns the formats that are ready, so the mask test also catches the case where
    // just one of the two started. The codec is still constructed after the warning.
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
    // Passing an error code makes is_directory return false on failure instead of throwing.
    std::error_code ec;
    if (file.notFound) return Failure(ImageError::FileMissing, "no such image file");
    // Asked before notRegular so that a folder gets its own message.
    if (std::filesystem::is_directory(path, ec)) return Failure(ImageError::FileMissing, "a folder, not an image file");
    if (file.notRegular) return Failure(ImageError::FileMissing, "not a regular file");
    if (file.tooLarge) {
      return Failure(ImageError::TooLarge, "the file has more than " + std::to_string(kMaxFileBytes) +
                                               " bytes, too many for an image");
    }
    return Failure(ImageError::FileMissing, "cannot read the file: " + file.error);
  }
  // The decoder reads straight from file.bytes, so file has to stay alive until this call returns.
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
  // Our walk agrees with an honest file; the decoder's own reading of the
  // size is what it allocates for, so that is the one that must fit.
  int width = 0, height = 0;
  if (!DecoderFrameSize(data, size, header.format, &width, &height, &message)) {
    return Failure(ImageError::Broken, std::string("broken ") +
                                           (header.format == ImageFormat::Png ? "PNG" : "JPEG") +
                                           " header: " + message);
  }
  header.width = width;
  header.height = height;
  error = CheckImageHeader(header, limits, &message);
  if (error != ImageError::None) return Failure(error, message);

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

ImageDecodeResult SdlImageCodec::DecodeFileToShow(const std::string& path, int maxSide,
                                                  const ImageLimits& limits) {
  if (maxSide <= 0) return DecodeFile(path, limits);
  const FileData file = ReadWholeFile(path, uint64_t(kMaxFileBytes));
  // A file that cannot be read is told as DecodeFile tells it.
  if (!file) return DecodeFile(path, limits);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.bytes.data());
  const size_t size = file.bytes.size();
  // Whatever cannot be decoded smaller is decoded whole, with its error said
  // as DecodeFile says it.
  auto whole = [&] {
    ImageDecodeResult r = DecodeBytes(bytes, size, limits);
    if (!r) {
      r.message = path + ": " + r.message;
      Log::Warning("image codec: ", r.message);
    }
    return r;
  };
  ImageHeader header = ReadImageHeader(bytes, size);
  std::string message;
  int width = 0, height = 0;
  if (header.format != ImageFormat::Jpeg || CheckImageHeader(header, limits, &message) != ImageError::None ||
      !DecoderFrameSize(bytes, size, header.format, &width, &height, &message)) {
    return whole();
  }
  header.width = width;
  header.height = height;
  if (CheckImageHeader(header, limits, &message) != ImageError::None) return whole();
  // The largest step down that keeps the longer side at maxSide or more.
  int denominator = 1;
  while (denominator < 8 && std::max(width, height) / (denominator * 2) >= maxSide) denominator *= 2;
  if (denominator == 1) return whole();
  int outWidth = 0, outHeight = 0;
  if (!JpegScaledSize(bytes, size, denominator, &outWidth, &outHeight) || outWidth <= 0 || outHeight <= 0) {
    return whole();
  }
  TexturePtr texture = MakeTexture(outWidth, outHeight);
  if (!DecodeJpegScaled(bytes, size, denominator, texture->mutablePixels(), outWidth, outHeight)) {
    // A file libjpeg stops on: the full decoder says why.
    return whole();
  }
  ImageDecodeResult r;
  r.texture = ApplyOrientation(texture, header.orientation);
  return r;
}

ImageEncodeResult SdlImageCodec::EncodePng(const Texture& texture, std::vector<uint8_t>& out) {
  // Clearing first means an early failure leaves no old bytes behind.
  out.clear();
  if (texture.width() <= 0 || texture.height() <= 0) return EncodeFailure("cannot encode an empty texture");
  SDL_Surface* surface = SurfaceFromTexture(texture);
  if (!surface) return EncodeFailure(std::string("cannot encode PNG: ") + SDL_GetError());
  VectorStream stream{&out};
  SDL_RWops* rw = VectorStream::Open(&stream);
  // The 1 closes rw inside the call, while stream is still alive. If no stream could be opened, rc
  // is -1 and takes the same failure path as a failed save.
  int rc = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
  SDL_FreeSurface(surface);
  // An encoder that reports success but wrote nothing counts as a failure too. Partial output is
  // dropped, so out holds either a finished image or nothing.
  if (rc != 0 || out.empty()) {
    out.clear();
    return EncodeFailure(std::string("cannot encode PNG: ") + IMG_GetError());
  }
  return {};
}

// Follows the same steps as EncodePng. JPEG has no alpha channel, so transparency is not kept.
ImageEncodeResult SdlImageCodec::EncodeJpeg(const Texture& texture, int quality, std::vector<uint8_t>& out) {
  out.clear();
  if (texture.width() <= 0 || texture.height() <= 0) return EncodeFailure("cannot encode an empty texture");
  SDL_Surface* surface = SurfaceFromTexture(texture);
  if (!surface) return EncodeFailure(std::string("cannot encode JPEG: ") + SDL_GetError());
  VectorStream stream{&out};
  SDL_RWops* rw = VectorStream::Open(&stream);
  // Out-of-range qualities are pulled in rather than refused: 0 becomes 1 and 250 becomes 100.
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
    ImageEncodeResult failed = EncodeFailure(written.error);
    failed.diskFull = written.diskFull;
    return failed;
  }
  return {};
}

}  // namespace tinto
