// Coloring a cell: a tap or a drag position becomes a cell of the open
// picture, which takes the selected color when it is its own (progress, the
// colored texture, the replay record, a click sound and burst) or shows it
// faintly when it is not (a short vibration). Color selection on the screen
// side lives here too.
#include <algorithm>
#include <cmath>

#include "game/click_burst.h"
#include "game/coloring_screen_parts.h"
#include "game/coloring_theme.h"
#include "game/game_controller.h"
#include "game/picture_completion.h"
#include "game/picture_scroll_area.h"
#include "model/pref_keys.h"
#include "model/sound_settings.h"
#include "model/texture_controller.h"
#include "platform/audio/audio_player.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"

namespace tinto {

namespace {

constexpr int kVibrationMs = 1;
// Screens at least this many pixels high use the larger click effect.
constexpr float kTallScreenPixels = 2000.0f;
// The magnifier's frame in the dark look.
constexpr Color kDarkFrame = Color::RGBA8(29, 26, 26);

// Alphas compared as they would print with two decimals.
bool SameAtTwoDecimals(float a, float b) {
  return std::lround(a * 100.0f) == std::lround(b * 100.0f);
}

}  // namespace

// ---- gestures

void GameController::OnPictureAreaClicked(Vec2 screenPosition) {
  if (progressionRefs.tutorialBlocksColoring && progressionRefs.tutorialBlocksColoring()) return;
  if (selectedColorIndex >= 0) ColorPixel(screenPosition);
}

void GameController::OnPictureAreaZoomed(Vec2) { numbers_.UpdateNumbers(); }

void GameController::OnPictureAreaMoved(Vec2) { numbers_.UpdateNumbers(); }

void GameController::OnPictureAreaDragStart(Vec2 screenPosition) {
  powerUps_.Deselect();
  if (selectedColorIndex < 0) return;
  ColorPixel(screenPosition);
  VibrateIfOn();
  numbers_.ShowMagnifier(screenPosition, LightLook() ? Color::White() : kDarkFrame);
}

void GameController::OnPictureAreaDragged(Vec2 screenPosition) {
  if (selectedColorIndex < 0) return;
  ColorPixel(screenPosition);
  numbers_.MoveMagnifier(screenPosition);
}

void GameController::OnPictureAreaDragEnd() {
  numbers_.HideMagnifier();
  if (progressionRefs.tutorialStoresProgress && state_.ActivePictureInfo) {
    progressionRefs.tutorialStoresProgress(state_.ActivePictureInfo->ProgressPercentage() * 100.0f);
  }
}

// ---- cells

void GameController::ColorPixel(Vec2 screenPosition) {
  PictureInformation* picture = state_.ActivePictureInfo;
  if (!picture || !pictureContent || !ColoredTexture()) return;
  if (picture->XCells() <= 0 || picture->YCells() <= 0) return;
  clickEffectPosition = screenPosition;
  const std::optional<Cell> cell = CellAt(screenPosition);
  if (!cell) return;
  const int x = cell->x;
  const int y = cell->y;
  if (picture->ColorNumbers()[size_t(y)][size_t(x)] == -1) {
    const bool tutorialBomb = powerUps_.Selected() == PowerUp::Bomb &&
                              progressionRefs.tutorialBombsFromAnyCell &&
                              progressionRefs.tutorialBombsFromAnyCell();
    if (tutorialBomb) powerUps_.UseAt(x, y);
    return;
  }

  if (powerUps_.Selected() != PowerUp::None) {
    powerUps_.UseAt(x, y);
    return;
  }
  ColorCell(x, y, selectedColorIndex);
  AfterColoring();
}

void GameController::AfterColoring() {
  if (screenRefs.colorPaletteList) screenRefs.colorPaletteList->UpdateCompleted();
  if (completion_) completion_->CheckCompleted();
}

std::optional<Cell> GameController::CellAt(Vec2 screenPosition) const {
  PictureInformation* picture = state_.ActivePictureInfo;
  if (!picture || !pictureContent || picture->XCells() <= 0 || picture->YCells() <= 0) {
    return std::nullopt;
  }
  const Vec2 size = pictureContent->rect.size();
  // Local coordinates have their origin at the content's center; the zoom and
  // pan are undone by the conversion.
  const Vec2 local = pictureContent->rect.ScreenToLocal(screenPosition) + size * 0.5f;
  if (local.x < 0.0f || local.y < 0.0f || local.x > size.x || local.y > size.y) return std::nullopt;
  Cell cell;
  CalculateCellFromPosition(local, size, cell.x, cell.y);
  return cell;
}

Vec2 GameController::ScreenPositionOfCells(Vec2 cells) const {
  PictureInformation* picture = state_.ActivePictureInfo;
  if (!picture || !pictureContent || picture->XCells() <= 0 || picture->YCells() <= 0) return {};
  const Vec2 size = pictureContent->rect.size();
  const Vec2 local{cells.x * size.x / float(picture->XCells()) - size.x * 0.5f,
                   cells.y * size.y / float(picture->YCells()) - size.y * 0.5f};
  return pictureContent->rect.LocalToWorld(local);
}

bool GameController::DragUnderWay() const {
  const PictureScrollArea* area = screenRefs.pictureScrollArea;
  return area && area->state() == PictureScrollArea::State::Drag;
}

void GameController::CalculateCellFromPosition(Vec2 localPosition, Vec2 contentSize, int& xCell,
                                               int& yCell) const {
  const int xCells = state_.ActivePictureInfo ? state_.ActivePictureInfo->XCells() : 0;
  const int yCells = state_.ActivePictureInfo ? state_.ActivePictureInfo->YCells() : 0;
  xCell = int(std::floor(localPosition.x / contentSize.x * float(xCells)));
  yCell = int(std::floor(localPosition.y / contentSize.y * float(yCells)));
  // A point on the right or top border belongs to the last column or row.
  xCell = std::clamp(xCell, 0, std::max(xCells - 1, 0));
  yCell = std::clamp(yCell, 0, std::max(yCells - 1, 0));
}

void GameController::ColorCell(int xCell, int yCell, int colorIndex) {
  PictureInformation* picture = state_.ActivePictureInfo;
  const TexturePtr colored = ColoredTexture();
  if (!picture || !colored) return;
  if (xCell < 0 || yCell < 0 || xCell >= picture->XCells() || yCell >= picture->YCells()) return;
  if (colorIndex < 0 || size_t(colorIndex) >= picture->Colors().size()) return;
  CellGrid& progressGrid = picture->Progress();
  int& left = progressGrid[size_t(yCell)][size_t(xCell)];
  if (left == -1) return;

  const Color c = picture->Colors()[size_t(colorIndex)];
  const Color pixel = colored->GetPixel(xCell, yCell);
  if (colorIndex == picture->ColorNumbers()[size_t(yCell)][size_t(xCell)]) {
    if (SameAtTwoDecimals(pixel.a, c.a)) return;
    left = -1;
    picture->ColorsLeft()[size_t(colorIndex)] -= 1;
    picture->ReloadGrayscale = true;
    colored->SetPixel(xCell, yCell, c);
    numbers_.UpdateNumbers();
    colored->Apply();
    // The voice first: a fill has none, and asks the settings nothing per cell.
    if (screenRefs.effectsVoice && SoundOn()) {
      screenRefs.effectsVoice->SetClip(nullptr);
      screenRefs.effectsVoice->SetClip(screenRefs.ClickOnPaint);
      screenRefs.effectsVoice->Play();
    }
    if (powerUps_.Selected() == PowerUp::None) Animate_click(clickEffectPosition, c);
    picture->PlayerProgress().push_back({xCell, yCell, colorIndex});
    state_.MarkDirty();
    return;
  }

  // A wrong color is only shown; a cell already showing one keeps it.
  if (SameAtTwoDecimals(pixel.a, tuning_.incorrectColorAlpha)) return;
  picture->ReloadGrayscale = true;
  colored->SetPixel(xCell, yCell, c.WithAlpha(tuning_.incorrectColorAlpha));
  numbers_.UpdateNumbers();
  VibrateIfOn();
  colored->Apply();
}

void GameController::Animate_click(Vec2 pos, Color color) {
  Host* h = host();
  const bool smallScreen = !h || h->canvasSize().y * h->scaleFactor < kTallScreenPixels;
  Node* effect = smallScreen ? screenRefs.clickEffect : screenRefs.clickEffectLarge;
  if (!effect || !screenRefs.viewPortForAnimation) return;
  ClickEffects* effects = screenRefs.viewPortForAnimation->GetComponent<ClickEffects>();
  if (!effects) effects = screenRefs.viewPortForAnimation->AddComponent<ClickEffects>();
  effects->Prepare(effect);
  effects->Play(effect, pos, color);
  // The template follows the touch too, so the next copy starts from there.
  effect->SetWorldPosition({pos, 0.0f});
}

// ---- color selection

TexturePtr GameController::SelectionTexture() {
  const int color = selectedColorIndex;
  const size_t slot = size_t(color) + 3;
  if (color < 0 || slot >= gameTextures.size() || !state_.ActivePictureInfo) return nullptr;
  auto recent = std::find(recentSelectionOverlays.begin(), recentSelectionOverlays.end(), color);
  if (recent != recentSelectionOverlays.end()) recentSelectionOverlays.erase(recent);
  recentSelectionOverlays.push_back(color);
  if (!gameTextures[slot]) {
    gameTextures[slot] =
        TextureController::GenerateSelectionOverlay(*state_.ActivePictureInfo, color, tuning_.selectionColorAlpha);
  }
  // Going back to a color chosen a moment ago costs nothing; older overlays
  // go, so memory stays a few textures whatever the palette's size.
  while (recentSelectionOverlays.size() > kKeptSelectionOverlays) {
    TexturePtr& oldest = gameTextures[size_t(recentSelectionOverlays.front()) + 3];
    if (oldest) oldest->Destroy();
    oldest = nullptr;
    recentSelectionOverlays.erase(recentSelectionOverlays.begin());
  }
  return gameTextures[slot];
}

void GameController::SelectColor(int colorIndex) {
  selectedColorIndex = colorIndex;
  const TexturePtr selection = SelectionTexture();
  if (selectionImage) selectionImage->texture = selection;
  if (state_.ActivePictureInfo && colorIndex >= 0 &&
      size_t(colorIndex) < state_.ActivePictureInfo->Colors().size()) {
    numbers_.ShowSelectedColor(state_.ActivePictureInfo->Colors()[size_t(colorIndex)]);
  }
  numbers_.ShowSelection(selection);
  powerUps_.Deselect();
}

Color GameController::SelectedColor() const {
  if (!state_.ActivePictureInfo || selectedColorIndex < 0 ||
      size_t(selectedColorIndex) >= state_.ActivePictureInfo->Colors().size()) {
    return Color::Clear();
  }
  return state_.ActivePictureInfo->Colors()[size_t(selectedColorIndex)];
}

// ---- helpers

bool GameController::LightLook() const { return !theme_ || theme_->light(); }

bool GameController::SoundOn() const { return SoundEffectsOn(prefs()); }

void GameController::VibrateIfOn() {
  Host* h = host();
  if (!h || !VibrationOn(h->prefs)) return;
  if (h->device && h->device->haptics) h->device->haptics->Vibrate(kVibrationMs);
}

}  // namespace tinto
