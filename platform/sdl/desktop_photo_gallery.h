// The photo gallery on the desktop. Picking opens the desktop's own file
// chooser (zenity, else kdialog) as a separate program, watched from a
// thread of its own, so the game keeps running while the player browses;
// without a chooser, or in a headless run, the game's own list of the
// Pictures folder's images answers it (SetInAppPicker), or, without that
// list, the pick is answered as cancelled and logged. Thumbnails for that
// list are decoded on a thread of their own. Images are decoded with SDL2_image and scaled down by
// averaging. Saving copies into an album folder of the user's Pictures
// folder. The gallery permission is the desktop storage permission.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/device/permissions.h"
#include "platform/device/photo_gallery.h"
#include "platform/gfx/image_codec.h"
#include "platform/sdl/desktop_reply_queue.h"

namespace tinto {

// A copy of the image scaled down (keeping its aspect) so that neither side
// exceeds maxSize, each pixel the average of the pixels it covers; the same
// texture when it already fits or maxSize <= 0.
TexturePtr ScaleDownToFit(const TexturePtr& image, int maxSize);

class DesktopPhotoGallery final : public PhotoGallery {
 public:
  DesktopPhotoGallery(DesktopReplyQueue& replies, Permissions& permissions, ImageCodec& codec,
                      bool headless, std::filesystem::path picturesFolder);
  // A chooser still open is left to the player; its answer is dropped.
  ~DesktopPhotoGallery() override;
  DesktopPhotoGallery(const DesktopPhotoGallery&) = delete;
  DesktopPhotoGallery& operator=(const DesktopPhotoGallery&) = delete;

  bool HasPermission() const override { return permissions_.Has(Permission::Storage); }
  void RequestPermission(ResultCallback onAnswer) override;
  // One chooser at a time: a pick while one is open is answered as cancelled.
  void PickImage(std::string_view title, std::string_view mimeType, int maxSize,
                 PickCallback onPicked) override;
  TexturePtr LoadImage(std::string_view path, int maxSize) override;
  void SaveImageToAlbum(std::string_view path, std::string_view album, std::string_view fileName,
                        ResultCallback onDone) override;
  // The desktop has no settings page for the game; it logs how permissions are set.
  void OpenAppSettings() override;
  void SetInAppPicker(InAppPicker picker) override { inAppPicker_ = std::move(picker); }
  void LoadThumbnail(std::string_view path, int maxSize, ImageCallback onLoaded) override;

 private:
  struct Link {
    std::mutex mutex;
    DesktopReplyQueue* replies = nullptr;
    bool picking = false;
  };

  DesktopReplyQueue& replies_;
  Permissions& permissions_;
  ImageCodec& codec_;
  bool headless_;
  std::filesystem::path picturesFolder_;
  std::shared_ptr<Link> link_;
  InAppPicker inAppPicker_;

  // The thumbnail thread and its queue, started with the first thumbnail.
  struct ThumbnailJob {
    std::string path;
    int maxSize = 0;
    ImageCallback onLoaded;
  };
  std::mutex thumbnailMutex_;
  std::condition_variable thumbnailWake_;
  std::deque<ThumbnailJob> thumbnailJobs_;
  bool stopThumbnails_ = false;
  std::thread thumbnailThread_;
  void LoadThumbnails();
};

}  // namespace tinto
