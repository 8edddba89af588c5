// SharingController: the share image and where it goes; see sharing_controller.h.
#include "services/sharing_controller.h"

#include <algorithm>

#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/gfx/image_codec.h"
#include "platform/loop/host.h"
#include "platform/store/files.h"
#include "services/native_plugin.h"
#include "services/timelapse_gif.h"

namespace tinto {
namespace {

// Turns a picture into a PNG, or its coloring into a GIF, and hands the file to the device.
// SaveImageForSharing is the PNG path: CreateTextureToShare enlarges, AddWatermark composes, the
// codec writes, and an empty returned path means failure, which ShareAndroid and SaveImageToPhotos
// test before going on. The GIF path is spread over frames: SaveTimelapseToPhotos fills the single
// job slot and starts a thread, Update polls the job's done flag, and FinishTimelapse joins the
// thread and reports. Both paths leave their disk-full result in lastSaveDiskFull_.
constexpr uint32_t kOpaqueWhite = 0xffffffffu;
constexpr uint32_t kAlphaShift = 24;

// Channel 0 is the lowest byte and channel 3, alpha, the highest: for 0x80ff0040 they are 0x40 and
// 0x80.
uint32_t Channel(uint32_t rgba, int channel) { return (rgba >> (8 * channel)) & 0xffu; }

// background + (picture - background) * alpha, every channel alpha included,
// rounded to the nearest step.
uint32_t Blend(uint32_t background, uint32_t picture) {
  const int alpha = int(Channel(picture, 3));
  if (alpha == 255) return picture;
  if (alpha == 0) return background;
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const int b = int(Channel(background, c));
    const int p = int(Channel(picture, c));
    // Integer division drops the fraction toward zero, so the half step added must have the sign
    // of the difference. With b = 200, p = 100 and alpha = 128 this is (-12800 - 127) / 255 = -50,
    // giving 150; adding 127 instead would give 151.
    const int v = b + ((p - b) * alpha + (p >= b ? 127 : -127)) / 255;
    out |= uint32_t(std::clamp(v, 0, 255)) << (8 * c);
  }
  return out;
}

}  // namespace

TexturePtr SharingController::CreateTextureToShare(const Texture& imageTexture) const {
  const int width = imageTexture.width();
  const int height = imageTexture.height();
  if (width <= 0 || height <= 0) {
    Log::Debug("SharingController: nothing to share, the picture has no pixels");
    return nullptr;
  }
  // A picture larger than the share size still gets one pixel per cell
  // rather than an empty image.
  const int block = std::max(1, shareImageSize / std::max(width, height));
  // The whole-number block keeps all cells square and equal, so the image may fall short of
  // shareImageSize: a 64 x 48 picture gets block = 900 / 64 = 14 and becomes 896 x 672.
  TexturePtr share = MakeTexture(width * block, height * block);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = imageTexture.GetPixel32(x, y);
      // Only a fully transparent pixel turns white here; a partly transparent one keeps its alpha,
      // for AddWatermark to blend over the panel.
      SetShareTexturePixels(*share, (pixel >> kAlphaShift) == 0 ? kOpaqueWhite : pixel, x * block,
                            y * block, block);
    }
  }
  return share;
}

void SharingController::SetShareTexturePixels(Texture& shareTexture, uint32_t color, int xStart,
                                              int yStart, int blockSize) const {
  // The ends are exclusive and cut to the texture, so a block overhanging the right or top edge
  // does not run into the next row or past the buffer.
  const int xEnd = std::min(shareTexture.width(), xStart + blockSize);
  const int yEnd = std::min(shareTexture.height(), yStart + blockSize);
  for (int y = std::max(0, yStart); y < yEnd; ++y) {
    uint32_t* row = shareTexture.mutablePixels() + size_t(y) * size_t(shareTexture.width());
    std::fill(row + std::max(0, xStart), row + xEnd, color);
  }
}

TexturePtr SharingController::AddWatermark(const TexturePtr& background,
                                           const Texture& watermark) const {
  // Secrecy is decided before any pixel of watermark is read. Both returns in this branch hand
  // back an existing texture rather than a copy, so callers must treat the result as read-only.
  if (ActivePictureIsSecret()) {
    if (secretImageBackground) return secretImageBackground;
    // Without its image a secret picture still must not show its art.
    Log::Debug("SharingController: secretImageBackground is not set");
    return background;
  }
  if (!background || background->width() <= 0 || background->height() <= 0) {
    Log::Debug("SharingController: completedImageBackground is not set; sharing the bare picture");
    // watermark is only borrowed by reference, so the returned texture needs pixels of its own.
    TexturePtr bare = MakeTexture(watermark.width(), watermark.height());
    std::copy_n(watermark.pixels(), size_t(watermark.width()) * size_t(watermark.height()),
                bare->mutablePixels());
    return bare;
  }
  const int W = background->width();
  const int H = background->height();
  TexturePtr result = MakeTexture(W, H);
  std::copy_n(background->pixels(), size_t(W) * size_t(H), result->mutablePixels());
  // Both the panel and the picture are clipped to the frame: a picture
  // larger than the frame loses its edges instead of writing past the image.
  for (int y = H / 5; y < std::min(H, H - H / 5 + kPictureLift); ++y) {
    // The panel leaves a fifth of the frame free on each side but reaches kPictureLift rows higher
    // at the top, to follow the raised picture: a 1200 x 1600 frame gets columns 240 to 959 and
    // rows 320 to 1319.
    uint32_t* row = result->mutablePixels() + size_t(y) * size_t(W);
    std::fill(row + W / 5, row + (W - W / 5), kOpaqueWhite);
  }
  const int w = watermark.width();
  const int h = watermark.height();
  // Row 0 is the bottom, so adding kPictureLift moves the picture up. An 896 x 672 picture on a
  // 1200 x 1600 frame gets left = 600 - 448 = 152 and bottom = 800 - 336 + 40 = 504.
  const int left = W / 2 - w / 2;
  const int bottom = H / 2 - h / 2 + kPictureLift;
  for (int py = std::max(0, -bottom); py < h && bottom + py < H; ++py) {
    uint32_t* row = result->mutablePixels() + size_t(bottom + py) * size_t(W);
    // A negative left is the part hanging out of the frame: with W = 800 and w = 896, left is -48,
    // so px runs from 48 to 847 and 48 columns are lost on each side.
    for (int px = std::max(0, -left); px < w && left + px < W; ++px) {
      row[left + px] = Blend(row[left + px], watermark.GetPixel32(px, py));
    }
  }
  return result;
}

std::string SharingController::ShareFilePath() const {
  return (dataFolder / "images" / "share_image.png").string();
}

std::string SharingController::SaveImageForSharing(const TexturePtr& imageTexture) {
  if (!imageTexture || imageTexture->destroyed()) {
    Log::Debug("SharingController: no picture to share");
    return {};
  }
  Host* h = host();
  if (!h || !h->imageCodec) {
    Log::Debug("SharingController: no image codec to write the share image with");
    return {};
  }
  if (dataFolder.empty()) {
    Log::Debug("SharingController: no data folder for the share image");
    return {};
  }
  const TexturePtr enlarged = CreateTextureToShare(*imageTexture);
  if (!enlarged) return {};
  const TexturePtr image = AddWatermark(completedImageBackground, *enlarged);
  if (!image) return {};
  if (FileStatus made = CreateFolders(dataFolder / "images"); !made) {
    Log::Debug("SharingController: cannot make the images folder: ", made.error);
    return {};
  }
  const std::string path = ShareFilePath();
  ImageEncodeResult written = h->imageCodec->EncodePngFile(*image, path);
  // Set only once the codec has run. The earlier returns leave the flag as it was, so
  // SaveImageToPhotos clears it before calling.
  lastSaveDiskFull_ = written.diskFull;
  if (!written) {
    Log::Debug("SharingController: cannot write ", path, ": ", written.message);
    return {};
  }
  return path;
}

void SharingController::ShareAndroid(const TexturePtr& imageTexture) {
  const std::string path = SaveImageForSharing(imageTexture);
  if (path.empty()) return;
  DeviceServices* device = host() ? host()->device : nullptr;
  if (!device || !device->share) {
    Log::Debug("SharingController: no share service");
    return;
  }
  device->share->ShareFile(path);
}

void SharingController::SaveImageToPhotos(const TexturePtr& imageTexture,
                                          std::function<void(bool success)> callback) {
  DeviceServices* device = host() ? host()->device : nullptr;
  bool saved = false;
  lastSaveDiskFull_ = false;
  if (NativePlugin::HasPhotosPermission(device)) {
    const std::string path = SaveImageForSharing(imageTexture);
    // A share image that could not be written is a failed save, not a
    // quiet success: the player is told, and nothing reaches the gallery.
    if (!path.empty()) {
      NativePlugin::SaveImageToPhotos(device, path, androidGalleryImageName,
                                      androidGalleryImageDescription);
      saved = true;
    }
  }
  // The callback runs before this method returns, on refusal as well as on success. True means the
  // file was written and handed over; the gallery call itself returns nothing.
  if (callback) callback(saved);
}

bool SharingController::TryShareToInstagram(const std::string& imagePath) {
  return NativePlugin::TryShareToInstagram(host() ? host()->device : nullptr, imagePath);
}

void SharingController::ShareToOther(const std::string& imagePath) {
  NativePlugin::ShareToOther(host() ? host()->device : nullptr, imagePath);
}

bool SharingController::CanShareToNamedApps() const {
  DeviceServices* device = host() ? host()->device : nullptr;
  return device && device->share && device->share->CanShareToNamedApps();
}

std::string SharingController::TimelapseFilePath() const {
  return (dataFolder / "images" / "timelapse.gif").string();
}

void SharingController::SaveTimelapseToPhotos(PictureInformation* picture,
                                              std::function<void(bool success)> callback) {
  // Two jobs would write the same timelapse.gif, and replacing a job whose thread is not yet
  // joined would end the program, since the destructor of a joinable std::thread terminates. This
  // return does not call the callback.
  if (timelapse_.job) {
    Log::Debug("SharingController: a timelapse is being written already");
    return;
  }
  DeviceServices* device = host() ? host()->device : nullptr;
  // Holds callback by reference, so it is usable only until callback is moved into the job below.
  // A null reason adds no log line.
  auto refuse = [&callback](const char* why) {
    if (why) Log::Debug("SharingController: ", why);
    if (callback) callback(false);
  };
  if (!picture) return refuse("no picture for a timelapse");
  if (dataFolder.empty()) return refuse("no data folder for the timelapse");
  if (!NativePlugin::HasPhotosPermission(device)) return refuse(nullptr);
  if (!picture->LoadPictureFile()) return refuse("the picture file cannot be read");
  if (const FileStatus made = CreateFolders(dataFolder / "images"); !made) {
    Log::Debug("SharingController: cannot make the images folder: ", made.error);
    return refuse(nullptr);
  }
  // The thread gets copies: the picture may be colored on while it works.
  TexturePtr start = TextureController::GenerateGrayscaleTexture(*picture, 0.5f, false);
  std::vector<Color> colors = picture->Colors();
  std::vector<ColoredCell> records = picture->PlayerProgress();
  auto job = std::make_unique<TimelapseJob>();
  job->callback = std::move(callback);
  // The thread keeps a plain pointer to the job. Moving the unique_ptr into the slot does not move
  // the job itself, and FinishTimelapse and OnDestroy both join the thread before freeing it, so
  // the pointer stays valid.
  TimelapseJob* shared = job.get();
  job->thread = std::thread([shared, start = std::move(start), colors = std::move(colors),
                             records = std::move(records), file = TimelapseFilePath()] {
    TimelapseGif gif = TimelapseWriter::Encode(*start, colors, records);
    if (gif.ok) {
      const std::string_view bytes(reinterpret_cast<const char*>(gif.bytes.data()), gif.bytes.size());
      if (const FileStatus written = WriteFileAtomic(file, bytes); !written) {
        gif.ok = false;
        gif.error = written.error;
        shared->diskFull = written.diskFull;
      }
    }
    shared->ok = gif.ok;
    shared->error = gif.error;
    // Stored last, so the join that follows in FinishTimelapse finds the thread at its end and
    // does not hold up the frame. The release pairs with the acquire in Update, making ok, error
    // and diskFull visible there.
    shared->done.store(true, std::memory_order_release);
  });
  timelapse_.job = std::move(job);
}

void SharingController::Update() {
  if (timelapse_.job && timelapse_.job->done.load(std::memory_order_acquire)) FinishTimelapse();
}

void SharingController::OnDestroy() {
  // The thread writes into the job: it ends before the job goes.
  if (timelapse_.job && timelapse_.job->thread.joinable()) timelapse_.job->thread.join();
  // A timelapse still in the slot is dropped: neither the gallery nor the callback hears of it,
  // though its GIF may already be on disk.
  timelapse_.job.reset();
}

void SharingController::FinishTimelapse() {
  // Emptying the slot first makes SavingTimelapse false by the time the callback runs, so the
  // callback can start the next timelapse.
  std::unique_ptr<TimelapseJob> job = std::move(timelapse_.job);
  job->thread.join();
  lastSaveDiskFull_ = job->diskFull;
  if (!job->ok) {
    Log::Debug("SharingController: cannot write ", TimelapseFilePath(), ": ", job->error);
  } else {
    NativePlugin::SaveImageToPhotos(host() ? host()->device : nullptr, TimelapseFilePath(),
                                    androidGalleryImageName + " timelapse", androidGalleryImageDescription);
  }
  if (job->callback) job->callback(job->ok);
}

bool SharingController::ActivePictureIsSecret() const {
  // Goes by the game's active picture, not by the texture being shared; with no game controller or
  // no active picture the answer is false.
  const GameController* gc = GameController::Instance(world());
  return gc && gc->State().ActivePictureInfo && gc->State().ActivePictureInfo->isSecret;
}

}  // namespace tinto
