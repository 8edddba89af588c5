// Sharing and saving a finished picture. Every path first renders the share
// image: the picture enlarged with hard pixel edges (a whole number of image
// pixels per cell, blank cells white), raised a little above the centre of a
// framed background on a white panel, and written as images/share_image.png
// in the data folder, replacing the last one. That file then goes to the
// share sheet, to one named app or into the gallery. A secret picture shares
// the fixed secret image instead, so its art stays a surprise.
//
// "Save timelapse" saves the picture's coloring as an animated GIF
// (services/timelapse_gif.h) into the same gallery, written first as
// images/timelapse.gif. The GIF is encoded and written on a thread of its
// own (a large picture takes most of a second); the gallery hears of it,
// and the caller's callback, on the first frame after it is done.
//
// The screen configuration sets the two backgrounds, the gallery title and
// description and the data folder; the image codec and the device services
// come from the Host.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "popups/picture_sharing.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class PictureInformation;

class SharingController : public SingletonComponent<SharingController>, public PictureSharing {
 public:
  // The longest side of the enlarged picture, in image pixels.
  int shareImageSize = 900;
  std::string androidGalleryImageName = "Tinto";
  std::string androidGalleryImageDescription = "A picture colored in Tinto";
  TexturePtr completedImageBackground;
  TexturePtr secretImageBackground;
  // The app's data folder; the share file lives in its "images" folder.
  std::filesystem::path dataFolder;
  // Raises the picture above the centre of the frame, in image pixels.
  static constexpr int kPictureLift = 40;

  // The picture with every pixel grown into a square block of one color.
  TexturePtr CreateTextureToShare(const Texture& imageTexture) const;
  // Fills the block of shareTexture whose lower-left pixel is (xStart, yStart).
  void SetShareTexturePixels(Texture& shareTexture, uint32_t color, int xStart, int yStart,
                             int blockSize) const;
  // The share image: watermark (the enlarged picture) on a white panel of
  // the background, or the secret image for a secret picture.
  TexturePtr AddWatermark(const TexturePtr& background, const Texture& watermark) const;

  std::string ShareFilePath() const;
  std::string SaveImageForSharing(const TexturePtr& imageTexture) override;
  void ShareAndroid(const TexturePtr& imageTexture) override;
  void SaveImageToPhotos(const TexturePtr& imageTexture,
                         std::function<void(bool success)> callback) override;
  bool TryShareToInstagram(const std::string& imagePath) override;
  void ShareToOther(const std::string& imagePath) override;
  bool CanShareToNamedApps() const override;
  bool LastSaveFoundDiskFull() const override { return lastSaveDiskFull_; }

  std::string TimelapseFilePath() const;
  // Writes the picture's timelapse and saves it into the gallery, titled
  // after the gallery image with " timelapse"; the callback hears whether
  // it did (not without the storage permission, nor when the GIF could not
  // be written): at once without the permission, else once the GIF is
  // written. A tap while one is being written is ignored.
  void SaveTimelapseToPhotos(PictureInformation* picture, std::function<void(bool success)> callback);
  bool SavingTimelapse() const { return timelapse_.job != nullptr; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  bool ActivePictureIsSecret() const;
  // Hands a finished timelapse to the gallery and the caller.
  void FinishTimelapse();

  // One timelapse being written: the thread's inputs are its own copies.
  struct TimelapseJob {
    std::thread thread;
    std::atomic<bool> done{false};
    bool ok = false;
    bool diskFull = false;
    std::string error;
    std::function<void(bool)> callback;
  };
  // A copy of the controller starts with no timelapse of its own.
  struct TimelapseSlot {
    std::unique_ptr<TimelapseJob> job;
    TimelapseSlot() = default;
    TimelapseSlot(const TimelapseSlot&) {}
    TimelapseSlot& operator=(const TimelapseSlot&) { return *this; }
  };
  TimelapseSlot timelapse_;
  bool lastSaveDiskFull_ = false;
};

}  // namespace tinto
