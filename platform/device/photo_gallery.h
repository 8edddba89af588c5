// The photo gallery: picking an image, loading an image file at a bounded
// size, saving an image into an album, and the app's settings page (where
// the player can grant a refused permission). Callbacks run on the main
// thread, from a later frame than the call.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/texture.h"

namespace tinto {

class PhotoGallery {
 public:
  // The path of the picked image, or nothing when the player cancelled.
  using PickCallback = std::function<void(std::optional<std::string> path)>;
  using ResultCallback = std::function<void(bool ok)>;

  virtual ~PhotoGallery() = default;

  // Whether the gallery may be read and written.
  virtual bool HasPermission() const = 0;
  // Asks for read and write access; the callback gets the answer.
  virtual void RequestPermission(ResultCallback onAnswer) = 0;

  // Lets the player pick one image. mimeType filters the choice ("image/*");
  // maxSize is the size the caller will load the image at, a hint for pickers
  // that scale.
  virtual void PickImage(std::string_view title, std::string_view mimeType, int maxSize,
                         PickCallback onPicked) = 0;

  // Decodes an image file, scaled down (keeping its aspect) so that neither
  // side exceeds maxSize; maxSize <= 0 means full size. Nullptr when the file
  // cannot be read or decoded.
  virtual TexturePtr LoadImage(std::string_view path, int maxSize) = 0;

  // Copies an image file into the named album under fileName.
  virtual void SaveImageToAlbum(std::string_view path, std::string_view album,
                                std::string_view fileName, ResultCallback onDone) = 0;

  // Opens the system's settings page of this app.
  virtual void OpenAppSettings() = 0;

  // A platform without a picker of its own hands the choice to the game:
  // the images to offer (newest first) and the answer to give. Without one
  // set, such a platform answers a pick as cancelled.
  using InAppPicker = std::function<void(std::vector<std::string> images, PickCallback onPicked)>;
  virtual void SetInAppPicker(InAppPicker picker) { (void)picker; }

  // A small copy of an image for a list of them (null when it cannot be
  // read), off the main thread where the platform can; the callback runs on
  // the main thread.
  using ImageCallback = std::function<void(TexturePtr image)>;
  virtual void LoadThumbnail(std::string_view path, int maxSize, ImageCallback onLoaded) {
    TexturePtr image = LoadImage(path, maxSize);
    if (onLoaded) onLoaded(std::move(image));
  }
};

}  // namespace tinto
