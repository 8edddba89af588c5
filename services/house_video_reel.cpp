// HouseVideoReel: a picture coloring itself; see house_video_reel.h.
#include "services/house_video_reel.h"

#include <algorithm>
#include <cmath>

#include "model/texture_controller.h"
#include "platform/core/log.h"
#include "platform/loop/time.h"
#include "platform/ui/raw_image.h"

namespace tinto {
namespace {

// Replays a picture's coloring by writing its recorded cells into a gray texture over time. Play
// loads the picture, builds the record and the packed palette, and resets the counters. Update
// then turns elapsed time into a number of cells due and paints those not yet shown, with shown_
// marking the place in record_.
uint32_t Packed(Color c) {
  auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | 0xff000000u;
}

constexpr float kGrayAlpha = 0.4f;

}  // namespace

std::vector<ColoredCell> HouseVideoReel::RecordOf(PictureInformation& picture) {
  // An unfinished picture's own progress is not used, because the reel would stop before the
  // picture is full.
  if (picture.Completed() && !picture.PlayerProgress().empty()) return picture.PlayerProgress();
  std::vector<ColoredCell> record;
  const CellGrid& numbers = picture.ColorNumbers();
  const int colors = int(picture.Colors().size());
  for (int color = 0; color < colors; ++color) {
    for (int y = 0; y < int(numbers.size()); ++y) {
      for (int x = 0; x < int(numbers[size_t(y)].size()); ++x) {
        // Cells whose number is no index into the palette never match and stay out of the record.
        if (numbers[size_t(y)][size_t(x)] == color) record.push_back({x, y, color});
      }
    }
  }
  return record;
}

bool HouseVideoReel::Play(std::shared_ptr<PictureInformation> picture) {
  // A failed load returns before any member changes, so a reel already running goes on.
  if (!picture || !picture->LoadPictureFile()) {
    Log::Debug("HouseVideoReel: the picture cannot be read");
    return false;
  }
  picture_ = std::move(picture);
  record_ = RecordOf(*picture_);
  colors_.clear();
  for (const Color& c : picture_->Colors()) colors_.push_back(Packed(c));
  texture_ = TextureController::GenerateGrayscaleTexture(*picture_, kGrayAlpha, false);
  shown_ = 0;
  elapsed_ = 0.0f;
  if (target) {
    target->texture = texture_;
  } else {
    Log::Debug("HouseVideoReel: target is not set");
  }
  return true;
}

void HouseVideoReel::Update() {
  if (!texture_ || shown_ >= record_.size()) return;
  elapsed_ += Time::deltaTime();
  // Capped at 1 so that due cannot pass the end of the record. With 900 cells and 4.5 seconds, one
  // second in gives a share of 0.222 and 200 cells due.
  const double share = std::min(1.0, double(elapsed_) / double(colorSeconds));
  const size_t due = size_t(std::floor(share * double(record_.size())));
  if (due <= shown_) return;
  for (; shown_ < due; ++shown_) {
    const ColoredCell& cell = record_[shown_];
    // A cell outside the texture or palette is skipped but still counted in shown_, so the reel
    // reaches its end.
    const bool inside = cell[0] >= 0 && cell[1] >= 0 && cell[0] < texture_->width() &&
                        cell[1] < texture_->height();
    if (inside && cell[2] >= 0 && size_t(cell[2]) < colors_.size()) {
      texture_->SetPixel32(cell[0], cell[1], colors_[size_t(cell[2])]);
    }
  }
  // One upload for all the cells of the frame.
  texture_->Apply();
}

void HouseVideoReel::RemapReferences(const CloneMap& map) { map.Remap(target); }

}  // namespace tinto
