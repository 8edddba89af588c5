// What the popups and screens below the sharing service may ask of it: share
// a finished picture, save it to the gallery, hand it to one named app.
// SharingController (services/) is the one implementation; the screen
// configuration gives its address to whoever needs it, so nothing down here
// includes the service itself.
#pragma once

#include <functional>
#include <string>

#include "platform/gfx/texture.h"

namespace tinto {

class PictureSharing {
 public:
  virtual ~PictureSharing() = default;

  // The framed image of the picture written to the share file; its full
  // path, or empty when it could not be written.
  virtual std::string SaveImageForSharing(const TexturePtr& imageTexture) = 0;
  // The system share sheet with the framed picture.
  virtual void ShareAndroid(const TexturePtr& imageTexture) = 0;
  // Saves the framed picture into the gallery; the callback hears whether it did.
  virtual void SaveImageToPhotos(const TexturePtr& imageTexture,
                                 std::function<void(bool success)> callback) = 0;
  // Hands a written share file straight to the photo app; true when it took it.
  virtual bool TryShareToInstagram(const std::string& imagePath) = 0;
  // Hands a written share file to any app the player picks.
  virtual void ShareToOther(const std::string& imagePath) = 0;
  // Whether this device can hand an image straight to a named app (the
  // button for it is hidden where it cannot).
  virtual bool CanShareToNamedApps() const = 0;
  // The last save into the gallery (the picture or its timelapse) failed for
  // want of room on the disk.
  virtual bool LastSaveFoundDiskFull() const { return false; }
};

}  // namespace tinto
