// The game's own photo picker.
#include "create/gallery_list.h"

#include <algorithm>

#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/scroll_view.h"

namespace tinto {

// Required are the two nodes Open cannot build its tiles from when missing; the optional ones are
// tested for null where they are used.
std::vector<std::string> GalleryList::Validate() const {
  WiringCheck check("GalleryList");
  check.Required("grid", grid);
  check.Required("tileTemplate", tileTemplate);
  check.Optional("scroll", scroll);
  check.Optional("emptyNotice", emptyNotice);
  return check.missing();
}

// Thumbnail callbacks hold a weak reference to this flag: one that arrives after the destroy finds
// it false, or expired once the object is gone, and touches no member.
void GalleryList::OnDestroy() {
  if (alive_) *alive_ = false;
}

void GalleryList::Open(std::vector<std::string> images, PhotoGallery::PickCallback onPicked) {
  // A list still open is answered first: nobody waits for ever.
  if (onPicked_) Close(std::nullopt);
  // Loads still running for the previous list now carry an old number. They will neither draw nor
  // count down, which is why loading_ can restart at 0 below.
  ++generation_;
  for (Node* tile : tiles_) tile->Destroy();
  tiles_.clear();
  images_ = std::move(images);
  onPicked_ = std::move(onPicked);
  nextToLoad_ = 0;
  loading_ = 0;
  if (!grid || !tileTemplate) {
    // onPicked_ is already the new callback here, so a list that cannot be built still answers its
    // caller, with nothing.
    Close(std::nullopt);
    return;
  }
  for (size_t i = 0; i < images_.size(); ++i) {
    Node* tile = Instantiate(tileTemplate, grid);
    tile->name = "gallery_item_" + std::to_string(i);
    tile->SetActive(true);
    if (Button* button = tile->GetComponent<Button>()) button->onClick.AddListener([this, i] { Choose(i); });
    tiles_.push_back(tile);
  }
  if (emptyNotice) emptyNotice->SetActive(images_.empty());
  if (scroll) {
    scroll->StopMovement();
    scroll->SetNormalizedPosition({0.0f, 1.0f});
  }
  node()->SetActive(true);
}

// Tops the running loads up to kLoadsAtOnce, in list order. With five images and a limit of 3,
// images 0, 1 and 2 are requested first, and image 3 once one of them has been delivered, readable
// or not.
void GalleryList::Update() {
  PhotoGallery* gallery = host() && host()->device ? host()->device->gallery : nullptr;
  if (!gallery) return;
  while (loading_ < kLoadsAtOnce && nextToLoad_ < images_.size()) {
    const size_t index = nextToLoad_++;
    ++loading_;
    std::weak_ptr<bool> alive = alive_;
    const uint64_t generation = generation_;
    gallery->LoadThumbnail(images_[index], kThumbnailPixels,
                           [this, alive, generation, index](TexturePtr thumbnail) {
                             // The flag has to be tested before generation_, which is read through
                             // this.
                             if (alive.expired() || !*alive.lock() || generation != generation_) return;
                             --loading_;
                             Show(index, thumbnail);
                           });
  }
}

void GalleryList::Show(size_t index, const TexturePtr& thumbnail) {
  if (index >= tiles_.size()) return;
  if (!thumbnail || thumbnail->width() <= 0 || thumbnail->height() <= 0) {
    // A file that cannot be read says so and cannot be picked, rather than
    // staying blank as if still loading.
    if (Node* unreadable = tiles_[index]->Find("unreadable")) unreadable->SetActive(true);
    if (Button* button = tiles_[index]->GetComponent<Button>()) button->interactable = false;
    return;
  }
  Node* picture = tiles_[index]->Find("thumbnail");
  RawImage* image = picture ? picture->GetComponent<RawImage>() : nullptr;
  if (!image) return;
  thumbnail->filterMode = FilterMode::Bilinear;
  image->texture = thumbnail;
  // The whole photo, centered in its tile.
  const Vec2 tile = tiles_[index]->rect.rect().size();
  // The floor of 1 keeps the scale positive when a tile is smaller than its two insets. With an
  // inset of 14, a 200 x 200 tile leaves a 172 x 172 box, and a 256 x 128 thumbnail is shown at
  // 172 x 86.
  const Vec2 box{std::max(1.0f, tile.x - 2.0f * kInset), std::max(1.0f, tile.y - 2.0f * kInset)};
  const float w = float(thumbnail->width()), h = float(thumbnail->height());
  const float scale = std::min(box.x / w, box.y / h);
  picture->rect.anchorMin = picture->rect.anchorMax = picture->rect.pivot = {0.5f, 0.5f};
  picture->rect.anchoredPosition = {0.0f, 0.0f};
  picture->rect.sizeDelta = {w * scale, h * scale};
  picture->SetActive(true);
}

void GalleryList::Choose(size_t index) {
  if (index < images_.size()) Close(images_[index]);
}

void GalleryList::Cancel() { Close(std::nullopt); }

// The callback is moved out and the node hidden before the call, so the callback may call Open
// again: the new list stays visible and keeps its own callback. A second Close finds no callback
// and answers nobody.
void GalleryList::Close(std::optional<std::string> answer) {
  PhotoGallery::PickCallback picked = std::move(onPicked_);
  onPicked_ = nullptr;
  node()->SetActive(false);
  if (picked) picked(std::move(answer));
}

}  // namespace tinto
