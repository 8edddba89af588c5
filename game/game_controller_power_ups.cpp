// The coloring screen's side of the power-ups (game/power_ups.h): their fills
// go through the screen's own way of coloring a cell, the zoom's flight moves
// the picture area, and their sounds play on the screen's voice.
#include <span>

#include "game/coloring_screen_parts.h"
#include "game/fill_batch.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "platform/audio/audio_player.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"

namespace tinto {

void GameController::SetupPowerUps() {
  Host* h = host();
  powerUps_.Setup(h ? uint64_t(h->clock().UtcMilliseconds()) : 0);
}

void GameController::ColorCells(std::span<const Cell> cells) {
  PictureInformation* picture = state_.ActivePictureInfo;
  if (!picture) return;
  const CellGrid& numbers = picture->ColorNumbers();
  FillBatch batch(*this);
  for (const Cell& cell : cells) {
    ColorCell(cell.x, cell.y, numbers[size_t(cell.y)][size_t(cell.x)]);
  }
}

void GameController::AfterFill() { AfterColoring(); }

void GameController::ZoomInOnCell(Cell cell) {
  PictureInformation* picture = state_.ActivePictureInfo;
  if (!picture || picture->XCells() <= 0) return;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  if (pictureContent && screenRefs.pictureScrollArea) {
    const float w = pictureContent->rect.size().x * pictureContent->localScale.x / float(xCells);
    const Vec2 target{w / 2.0f + w * (float(cell.x) - float(xCells) / 2.0f),
                      w / 2.0f + w * (float(cell.y) - float(yCells) / 2.0f)};
    screenRefs.pictureScrollArea->ZoomInOnPosition(target);
  }
  HideTopMenu();
}

bool GameController::MagnifierShown() const { return numbers_.MagnifierShown(); }

void GameController::PlayEffect(const AudioClipPtr& clip) {
  if (SoundOn() && screenRefs.effectsVoice && clip) screenRefs.effectsVoice->PlayClip(clip);
}

}  // namespace tinto
