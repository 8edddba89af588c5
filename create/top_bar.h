// The player's picture on the profile: picked from the gallery (or a file
// dropped on the profile), stored by its path under "avatar", and shown
// whole and centered on the profile button (one more than four times longer
// than wide shows its middle part). A stored path whose file is
// missing or is no readable image leaves the default picture.
#pragma once

#include <optional>
#include <string>

#include "platform/core/wiring_check.h"
#include "platform/gfx/texture.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class Button;
class RawImage;

class TopBar : public SingletonComponent<TopBar>, public Wired {
 public:
  static constexpr const char* kStoragePopup = "permissions_popup_storage";
  // The size the picture is shown at, at most; larger photos are scaled down.
  static constexpr int kShownPixels = 512;
  // A picture shows whole up to this many times longer than wide (or high);
  // a longer one shows its middle part of that shape.
  static constexpr int kLongestRatio = 4;
  static TexturePtr NoLongerThan(const TexturePtr& picture, int ratio);

  // Shows the picked picture over the button's own image.
  RawImage* pickedImage = nullptr;
  TexturePtr texture;
  Button* button = nullptr;

  // Shows the stored picture (when the profile opens).
  void RefreshAvatar();
  // The button: picks a new picture when the gallery may be read.
  void change_picture(int maxSize);
  void pick(int maxSize);
  // Opens the app's settings page, where the storage permission is granted.
  void GetSettings();
  // A picture chosen by path (the picker's answer, a dropped file): shown
  // and stored when it can be read; false (nothing changed) otherwise.
  bool UsePicture(const std::string& path, int maxSize);

  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override { alive_ = std::make_shared<bool>(true); }
  void Start() override { Validate(); }
  void OnDestroy() override;

 private:
  TexturePtr Load(const std::string& path, int maxSize) const;
  void Show(TexturePtr picture);
  std::shared_ptr<bool> alive_;
  std::string shownPath_;  // the stored path whose picture is shown
};

}  // namespace tinto
