// The profile picture.
#include "create/top_bar.h"

#include <algorithm>

#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/gfx/image_codec.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/store/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "popups/popup_controller.h"

namespace tinto {

// A pick may be answered after the bar is gone; its callback checks this flag before it uses the
// bar.
void TopBar::OnDestroy() {
  if (alive_) *alive_ = false;
}

std::vector<std::string> TopBar::Validate() const {
  WiringCheck check("TopBar");
  check.Required("pickedImage", pickedImage);
  check.Optional("button", button);
  return check.missing();
}

// Reads through the gallery when the device has one, else through the host's codec. The result is
// null for an empty path, without a host or decoder, or when decoding fails, so callers must test
// it.
TexturePtr TopBar::Load(const std::string& path, int maxSize) const {
  if (path.empty() || !host()) return nullptr;
  // kShownPixels is both the default for a size of 0 or less and the ceiling: a larger request,
  // such as the 2048 from change_picture, does not raise it.
  const int limit = std::min(maxSize > 0 ? maxSize : kShownPixels, kShownPixels);
  if (host()->device && host()->device->gallery) return host()->device->gallery->LoadImage(path, limit);
  if (!host()->imageCodec) return nullptr;
  ImageDecodeResult decoded = host()->imageCodec->DecodeFileToShow(path, limit);
  return decoded ? decoded.texture : nullptr;
}

// Cuts the longer side to ratio times the shorter one, keeping the middle. With ratio 2, a 1000 x
// 200 picture becomes 400 x 200, starting at column 300. A picture within the ratio comes back as
// the same texture, not a copy. The picture must not be null; Show checks that first.
TexturePtr TopBar::NoLongerThan(const TexturePtr& picture, int ratio) {
  const int w = picture->width(), h = picture->height();
  if (w <= h * ratio && h <= w * ratio) return picture;
  const int outW = std::min(w, h * ratio), outH = std::min(h, w * ratio);
  const int left = (w - outW) / 2, bottom = (h - outH) / 2;
  TexturePtr part = MakeTexture(outW, outH);
  for (int y = 0; y < outH; ++y) {
    // Rows are w pixels apart in the source but outW apart in the part, so each row is copied on
    // its own.
    std::copy_n(picture->pixels() + size_t(bottom + y) * size_t(w) + size_t(left), size_t(outW),
                part->mutablePixels() + size_t(y) * size_t(outW));
  }
  return part;
}

void TopBar::Show(TexturePtr picture) {
  if (!picture || picture->width() <= 0 || picture->height() <= 0 || !pickedImage) return;
  // A picture far longer than wide would show as a sliver: its middle part
  // shows instead.
  texture = NoLongerThan(picture, kLongestRatio);
  texture->filterMode = FilterMode::Bilinear;
  pickedImage->texture = texture;
  // The whole picture, centered: its longer side fills the button.
  Node* shown = pickedImage->node();
  const Vec2 box = shown->parent() ? shown->parent()->rect.rect().size() : shown->rect.rect().size();
  const float w = float(texture->width()), h = float(texture->height());
  // The smaller of the two scales keeps the whole picture inside the box; it may exceed 1, so a
  // small picture is enlarged.
  const float scale = std::min(box.x / w, box.y / h);
  shown->rect.anchorMin = shown->rect.anchorMax = shown->rect.pivot = {0.5f, 0.5f};
  shown->rect.anchoredPosition = {0.0f, 0.0f};
  shown->rect.sizeDelta = {w * scale, h * scale};
  shown->SetActive(true);
  // The default picture under it would show round its edges; it still takes the taps.
  if (Image* own = node()->GetComponent<Image>()) own->color.a = 0.0f;
}

void TopBar::RefreshAvatar() {
  Prefs* prefs = host() ? host()->prefs : nullptr;
  if (!prefs) return;
  const std::string path = prefs->GetString(PrefKeys::avatar);
  if (path.empty()) {
    prefs->SetString(PrefKeys::avatar, "");
    return;
  }
  // Shown already: the profile opens without reading the photo again.
  if (path == shownPath_ && texture) return;
  // A file that is gone or broken leaves the picture as it is.
  if (TexturePtr picture = Load(path, kShownPixels)) {
    Show(std::move(picture));
    // Set only after a successful load, so a path that could not be read is tried again at the
    // next refresh.
    shownPath_ = path;
  }
}

// Having no gallery at all leads to the same storage popup as a missing permission.
void TopBar::change_picture(int maxSize) {
  (void)maxSize;
  PhotoGallery* gallery = host() && host()->device ? host()->device->gallery : nullptr;
  if (gallery && gallery->HasPermission()) {
    pick(2048);
  } else if (auto* popups = PopupController::Instance(world())) {
    popups->Show(kStoragePopup, {std::string("Storage")});
  }
}

void TopBar::pick(int maxSize) {
  PhotoGallery* gallery = host() && host()->device ? host()->device->gallery : nullptr;
  if (!gallery) return;
  std::weak_ptr<bool> alive = alive_;
  gallery->PickImage("", "image/*", maxSize, [this, alive, maxSize](std::optional<std::string> path) {
    // A pick that ends without a path leaves both the picture and the stored setting as they were.
    if (alive.expired() || !*alive.lock() || !path) return;
    UsePicture(*path, maxSize);
  });
}

// Loads first, then shows, then stores, so a file that cannot be read changes neither the picture
// nor the setting. Recording shownPath_ lets a later RefreshAvatar skip decoding the same file.
// Without prefs the picture is still shown and the result is true, but the path is not stored.
bool TopBar::UsePicture(const std::string& path, int maxSize) {
  TexturePtr picture = Load(path, maxSize);
  if (!picture) {
    // Storing it would only be skipped at every start.
    Log::Warning("profile picture: cannot read ", path);
    return false;
  }
  Show(std::move(picture));
  shownPath_ = path;
  if (Prefs* prefs = host() ? host()->prefs : nullptr) prefs->SetString(PrefKeys::avatar, path);
  return true;
}

void TopBar::GetSettings() {
  if (host() && host()->device && host()->device->gallery) host()->device->gallery->OpenAppSettings();
}

}  // namespace tinto
