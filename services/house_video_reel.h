// The picture of the house video: a picture colors itself from its record,
// cell after cell in the order it was colored, over the length of the video,
// starting from its gray numbered look. A picture without a record colors
// one color after the other, as a player would.
//
// The screen configuration sets target (where the picture shows) and calls
// Play with the picture.
#pragma once

#include <memory>
#include <vector>

#include "model/picture_information.h"
#include "platform/gfx/texture.h"
#include "platform/scene/component.h"

namespace tinto {

class RawImage;

class HouseVideoReel : public Component {
  TINTO_COMPONENT(HouseVideoReel)

  RawImage* target = nullptr;
  // Seconds from the first cell to the last.
  float colorSeconds = 4.5f;

  // Starts the picture from gray; false when it cannot be read.
  bool Play(std::shared_ptr<PictureInformation> picture);
  // The record the reel follows: the picture's own, or one color after the other.
  static std::vector<ColoredCell> RecordOf(PictureInformation& picture);
  size_t coloredCells() const { return shown_; }
  size_t totalCells() const { return record_.size(); }

  void RemapReferences(const CloneMap& map) override;

 protected:
  void Update() override;

 private:
  std::shared_ptr<PictureInformation> picture_;
  std::vector<ColoredCell> record_;
  std::vector<uint32_t> colors_;
  TexturePtr texture_;
  size_t shown_ = 0;
  float elapsed_ = 0.0f;
};

}  // namespace tinto
