// The coloring screen's side of the power-ups (game/power_ups.h): their fills
// go through the screen's own way of coloring a cell, the zoom's flight moves
// the picture area, and their sounds play on the screen's voice. The
// completion test is reached through a hook component on the controller's
// node, which also closes the completion view once the next picture is set up.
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

namespace {

// Forwards the coloring screen's completion test to the controller and runs
// the watcher of the completion view.
class ColoringScreenHooks final : public Component, public LevelCompletion {
  TINTO_COMPONENT(ColoringScreenHooks)

  GameController* controller = nullptr;

  void CheckCompleted() override { controller->CheckCompleted(); }
  void SetInformationToWellDone() override { controller->SetInformationToWellDone(); }
  void RemapReferences(const CloneMap& map) override { map.Remap(controller); }

 protected:
  void FixedUpdate() override {
    if (!controller) return;
    // The completion view belongs to a finished picture; the next picture
    // set up (another one, or this one played again) closes it.
    Node* view = controller->completionRefs.wellDone;
    if (view && view->activeSelf() && !controller->completedLevel) view->SetActive(false);
  }
};

}  // namespace

void GameController::SetupPowerUps() {
  if (!node()->GetComponent<ColoringScreenHooks>()) {
    auto* hooks = node()->AddComponent<ColoringScreenHooks>();
    hooks->controller = this;
    levelCompletion = hooks;
  }
  Host* h = host();
  powerUps_.Setup(h ? uint64_t(h->clock().UtcMilliseconds()) : 0);
  InitCongratulationTexts();
}

void GameController::ColorCells(std::span<const Cell> cells) {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture) return;
  const CellGrid& numbers = picture->ColorNumbers();
  FillBatch batch(*this);
  for (const Cell& cell : cells) {
    ColorCell(cell.x, cell.y, numbers[size_t(cell.y)][size_t(cell.x)]);
  }
}

void GameController::AfterFill() {
  if (screenRefs.colorPaletteList) screenRefs.colorPaletteList->UpdateCompleted();
  CheckCompleted();
}

void GameController::ZoomInOnCell(Cell cell) {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture || picture->XCells() <= 0) return;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  if (pictureContent && screenRefs.pictureScrollArea) {
    const float w = pictureContent->rect.size().x * pictureContent->localScale.x / float(xCells);
    const Vec2 target{w / 2.0f + w * (float(cell.x) - float(xCells) / 2.0f),
                      w / 2.0f + w * (float(cell.y) - float(yCells) / 2.0f)};
    screenRefs.pictureScrollArea->ZoomInOnPosition(target);
  }
  for (Image* button : {themeRefs.upButton, themeRefs.themeButton, themeRefs.musicButton}) {
    if (button) button->node()->SetActive(false);
  }
}

bool GameController::MagnifierShown() const { return numbers_.MagnifierShown(); }

void GameController::PlayEffect(const AudioClipPtr& clip) {
  if (SoundOn() && screenRefs.effectsVoice && clip) screenRefs.effectsVoice->PlayClip(clip);
}

}  // namespace tinto
