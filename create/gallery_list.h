// The game's own photo picker, for platforms without one: the images it is
// handed, newest first, as a scrolling grid of thumbnails over every screen.
// A tap on one answers the pick with its path, Cancel answers with nothing.
// Thumbnails load a few at a time through the gallery (off the main thread
// where the platform can), so a folder of large photos never stalls a frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/wiring_check.h"
#include "platform/device/photo_gallery.h"
#include "platform/scene/component.h"

namespace tinto {

class ScrollView;
class Text;

class GalleryList : public Component, public Wired {
  TINTO_COMPONENT(GalleryList)

  static constexpr int kThumbnailPixels = 256;
  // Thumbnails asked for and not yet delivered, at most.
  static constexpr int kLoadsAtOnce = 3;
  // Units between a photo and its tile's edge.
  static constexpr float kInset = 14.0f;

  // The grid the tiles go in, and the tile copied for each image: a button
  // with a raw image named "thumbnail" inside, and optionally a node named
  // "unreadable" shown instead when the file cannot be read.
  Node* grid = nullptr;
  Node* tileTemplate = nullptr;
  ScrollView* scroll = nullptr;
  // Shown when there is nothing to pick.
  Node* emptyNotice = nullptr;

  // Shows the images; onPicked hears the answer once.
  void Open(std::vector<std::string> images, PhotoGallery::PickCallback onPicked);
  void Choose(size_t index);
  void Cancel();
  bool isOpen() const { return static_cast<bool>(onPicked_); }
  size_t tileCount() const { return tiles_.size(); }

  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override { alive_ = std::make_shared<bool>(true); }
  void Update() override;
  void OnDestroy() override;

 private:
  void Close(std::optional<std::string> answer);
  void Show(size_t index, const TexturePtr& thumbnail);

  std::vector<std::string> images_;
  std::vector<Node*> tiles_;
  PhotoGallery::PickCallback onPicked_;
  size_t nextToLoad_ = 0;
  int loading_ = 0;
  uint64_t generation_ = 0;  // one per Open: late thumbnails of an earlier list are dropped
  std::shared_ptr<bool> alive_;
};

}  // namespace tinto
