// The power-ups of the coloring screen: the bomb colors a disc of cells
// around the tapped one, the magic wand the connected region of the tapped
// cell's number, and the search zoom flies the view to a random uncolored
// cell of the selected color. Each has a stock, a cost per use and a button;
// prizes from elsewhere in the game raise the stock.
//
// The coloring screen reaches the power-ups through the small interface of
// coloring_screen_parts.h; SetupPowerUps puts a hook
// component on the controller's node that forwards those calls here and runs
// the power-ups' watcher on every fixed-rate tick.
#include <cmath>
#include <utility>

#include "game/coloring_screen_parts.h"
#include "game/fill_batch.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "game/power_up_button.h"
#include "platform/audio/audio_player.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"

namespace tinto {

namespace {

constexpr int kDailyBonus = 10;

// Forwards the coloring screen's calls to the controller and runs the
// watcher of the power-up buttons.
class ColoringScreenHooks final : public Component, public PowerUps {
  TINTO_COMPONENT(ColoringScreenHooks)

  GameController* controller = nullptr;

  void SetSelectedPowerUp(PowerUp powerUp) override { controller->SetSelectedPowerUp(powerUp); }
  void UsePowerUp(int x, int y) override { controller->UsePowerUp(x, y); }
  void RemapReferences(const CloneMap& map) override { map.Remap(controller); }

 protected:
  void FixedUpdate() override {
    if (controller) controller->PowerUpsTick();
  }
};

// splitmix64: small, fast and good enough to pick a cell.
uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void GameController::SetupPowerUps() {
  if (!node()->GetComponent<ColoringScreenHooks>()) {
    auto* hooks = node()->AddComponent<ColoringScreenHooks>();
    hooks->controller = this;
    powerUps = hooks;
    // Each run searches in its own order.
    if (Host* h = host()) zoomRandomState ^= uint64_t(h->clock().UtcMilliseconds());
  }
  if (powerUpRefs.bombPowerUpButton) powerUpRefs.bombPowerUpButton->SetCost(bombCost);
  if (powerUpRefs.wandPowerUpButton) powerUpRefs.wandPowerUpButton->SetCost(magicWandCost);
  if (powerUpRefs.zoomPowerUpButton) powerUpRefs.zoomPowerUpButton->SetCost(zoomCost);
  if (powerUpRefs.bombPowerUpButton) powerUpRefs.bombPowerUpButton->SetQuantity(bombQuant);
  if (powerUpRefs.wandPowerUpButton) powerUpRefs.wandPowerUpButton->SetQuantity(wandQuant);
  if (powerUpRefs.zoomPowerUpButton) powerUpRefs.zoomPowerUpButton->SetQuantity(zoomQuant);
}

// ---- selection

void GameController::SetSelectedPowerUp(PowerUp powerUp) {
  selectedPowerUp = powerUp;
  const bool tooFew = (powerUp == PowerUp::Bomb && bombQuant < bombCost) ||
                      (powerUp == PowerUp::Wand && wandQuant < magicWandCost) ||
                      (powerUp == PowerUp::Zoom && zoomQuant < zoomCost);
  if (tooFew) selectedPowerUp = PowerUp::None;
  if (powerUpRefs.bombPowerUpButton)
    powerUpRefs.bombPowerUpButton->SetSelected(selectedPowerUp == PowerUp::Bomb);
  if (powerUpRefs.wandPowerUpButton)
    powerUpRefs.wandPowerUpButton->SetSelected(selectedPowerUp == PowerUp::Wand);
  if (powerUpRefs.zoomPowerUpButton)
    powerUpRefs.zoomPowerUpButton->SetSelected(selectedPowerUp == PowerUp::Zoom);
}

void GameController::OnBombSelected() {
  SetSelectedPowerUp(bombselected ? PowerUp::None : PowerUp::Bomb);
  bombselected = !bombselected;
}

void GameController::OnMagicWandSelected() {
  if (wandSelected) {
    SetSelectedPowerUp(PowerUp::None);
    wandSelected = false;
  } else {
    SetSelectedPowerUp(PowerUp::Wand);
    wandSelected = true;
  }
}

void GameController::OnZoomSelected() {
  if (zoomQuant >= zoomCost && SoundOn() && screenRefs.audioSource12 && powerUpRefs.Search) {
    screenRefs.audioSource12->PlayClip(powerUpRefs.Search);
  }
  SetSelectedPowerUp(PowerUp::Zoom);
  OnZoomedSuperPower();
  // The search is paid and flown as it is chosen. Left selected, the next
  // tap on the picture would pay for it again and color nothing, so it is
  // done once it has been used: the button goes back and taps color.
  SetSelectedPowerUp(PowerUp::None);
}

void GameController::OnZoomUnselected() {
  SetSelectedPowerUp(PowerUp::None);
  if (powerUpRefs.zoomPowerUpButton) powerUpRefs.zoomPowerUpButton->SetSelected(false);
}

void GameController::PowerUpsTick() {
  const bool glassShown = screenRefs.magnifyingGlass && screenRefs.magnifyingGlass->activeSelf();
  for (PowerUpButton* button : {powerUpRefs.bombPowerUpButton, powerUpRefs.wandPowerUpButton,
                                powerUpRefs.zoomPowerUpButton}) {
    if (button) button->node()->SetActive(!glassShown);
  }
  if (glassShown) SetSelectedPowerUp(PowerUp::None);
  if (selectedPowerUp == PowerUp::None) {
    bombselected = false;
    wandSelected = false;
  }
}

// ---- a tap with a power-up

void GameController::UsePowerUp(int x, int y) {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture) return;
  auto finish = [&](int stockLeft) {
    AfterColoring();
    // The last use keeps its button lit until the next selection change.
    if (stockLeft != 0 || picture->IsLevelComplete()) {
      SetSelectedPowerUp(PowerUp::None);
    } else {
      selectedPowerUp = PowerUp::None;
    }
  };

  switch (selectedPowerUp) {
    case PowerUp::Bomb:
      if (bombQuant < bombCost) {
        SetSelectedPowerUp(PowerUp::Bomb);
        return;
      }
      bombQuant -= bombCost;
      MarkDirty();
      if (powerUpRefs.bombPowerUpButton) powerUpRefs.bombPowerUpButton->SetQuantity(bombQuant);
      if (SoundOn() && screenRefs.audioSource12 && powerUpRefs.Bomb)
        screenRefs.audioSource12->PlayClip(powerUpRefs.Bomb);
      FillArea(x, y);
      finish(bombQuant > 0 ? 1 : 0);
      return;
    case PowerUp::Wand:
      if (wandQuant < magicWandCost) {
        SetSelectedPowerUp(PowerUp::Wand);
        return;
      }
      wandQuant -= magicWandCost;
      MarkDirty();
      if (powerUpRefs.wandPowerUpButton) powerUpRefs.wandPowerUpButton->SetQuantity(wandQuant);
      FillCluster(x, y);
      if (SoundOn() && screenRefs.audioSource12 && powerUpRefs.Wind)
        screenRefs.audioSource12->PlayClip(powerUpRefs.Wind);
      finish(wandQuant);
      return;
    case PowerUp::Zoom:
      // The zoom was used when it was selected; a tap spends one more and
      // only deselects it.
      if (zoomQuant < zoomCost) {
        SetSelectedPowerUp(PowerUp::Zoom);
        return;
      }
      zoomQuant -= zoomCost;
      MarkDirty();
      if (powerUpRefs.zoomPowerUpButton) powerUpRefs.zoomPowerUpButton->SetQuantity(zoomQuant);
      selectedPowerUp = PowerUp::None;
      return;
    case PowerUp::None:
      return;
  }
}

// ---- the bomb

void GameController::FillArea(int x, int y) {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture) return;
  const int r = bombRadius;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  const CellGrid& numbers = picture->ColorNumbers();
  FillBatch batch(*this);
  for (int column = std::max(x - r, 0); column <= std::min(x + r, xCells - 1); ++column) {
    for (int row = std::max(y - r, 0); row <= std::min(y + r, yCells - 1); ++row) {
      const double dx = column - x;
      const double dy = row - y;
      if (std::sqrt(dx * dx + dy * dy) + 0.5 <= double(r)) {
        ColorCell(column, row, numbers[size_t(row)][size_t(column)]);
      }
    }
  }
}

// ---- the magic wand

void GameController::FillCluster(int x, int y) {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture) return;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  if (x < 0 || y < 0 || x >= xCells || y >= yCells) return;
  const int c = picture->ColorNumbers()[size_t(y)][size_t(x)];
  std::vector<uint8_t> traversed(size_t(xCells) * size_t(yCells), 0);
  FillCluster(x, y, c, traversed);
}

// Depth-first from (x, y): a cell, then everything reached from its left,
// right, lower and upper neighbour in that order, each to completion first.
// The stack holds the neighbours still to visit, the next one on top, so the
// coloring order (and the replay) is the same as the recursive walk's.
void GameController::FillCluster(int x, int y, int colorIndex, std::vector<uint8_t>& traversedCells) {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture || colorIndex < 0) return;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  if (traversedCells.size() != size_t(xCells) * size_t(yCells)) return;
  const CellGrid& numbers = picture->ColorNumbers();
  CellGrid& progress = picture->Progress();
  auto fits = [&](int cx, int cy) {
    return cx >= 0 && cy >= 0 && cx < xCells && cy < yCells &&
           numbers[size_t(cy)][size_t(cx)] == colorIndex &&
           !traversedCells[size_t(cy) * size_t(xCells) + size_t(cx)];
  };
  if (!fits(x, y)) return;

  FillBatch batch(*this);
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    stack.pop_back();
    // A cell may have been reached through another path since it was pushed.
    uint8_t& visited = traversedCells[size_t(cy) * size_t(xCells) + size_t(cx)];
    if (visited) continue;
    if (progress[size_t(cy)][size_t(cx)] != -1) ColorCell(cx, cy, colorIndex);
    visited = 1;
    const std::pair<int, int> next[4] = {{cx, cy + 1}, {cx, cy - 1}, {cx + 1, cy}, {cx - 1, cy}};
    for (const auto& [nx, ny] : next) {
      if (fits(nx, ny)) stack.emplace_back(nx, ny);
    }
  }
}

// ---- the search zoom

void GameController::OnZoomedSuperPower() {
  if (zoomQuant < zoomCost) return;
  zoomQuant -= zoomCost;
  MarkDirty();
  if (powerUpRefs.zoomPowerUpButton) powerUpRefs.zoomPowerUpButton->SetQuantity(zoomQuant);
  if (zoomQuant == 0) selectedPowerUp = PowerUp::None;

  PictureInformation* picture = ActivePictureInfo;
  if (!picture || selectedColorIndex < 0) return;
  const int xCells = picture->XCells();
  const int yCells = picture->YCells();
  const CellGrid& numbers = picture->ColorNumbers();
  const bool started = picture->HasProgress();
  const CellGrid* progress = started ? &picture->Progress() : nullptr;
  // Counted first, then the chosen one found again: nothing to allocate.
  size_t candidates = 0;
  auto open = [&](int cx, int cy) {
    return numbers[size_t(cy)][size_t(cx)] == selectedColorIndex &&
           (!progress || (*progress)[size_t(cy)][size_t(cx)] >= 0);
  };
  for (int cy = 0; cy < yCells; ++cy) {
    for (int cx = 0; cx < xCells; ++cx) candidates += open(cx, cy) ? 1 : 0;
  }
  if (candidates == 0) {
    Log::Debug("Zoom: no uncolored cell of color ", selectedColorIndex + 1, " left");
    return;
  }
  size_t pick = size_t(NextRandom(zoomRandomState) % candidates);
  int targetX = 0;
  int targetY = 0;
  for (int cy = 0; cy < yCells; ++cy) {
    for (int cx = 0; cx < xCells; ++cx) {
      if (!open(cx, cy)) continue;
      if (pick-- == 0) {
        targetX = cx;
        targetY = cy;
        cy = yCells;
        break;
      }
    }
  }

  if (pictureContent && screenRefs.pictureScrollArea) {
    const float w = pictureContent->rect.size().x * pictureContent->localScale.x / float(xCells);
    const Vec2 target{w / 2.0f + w * (float(targetX) - float(xCells) / 2.0f),
                      w / 2.0f + w * (float(targetY) - float(yCells) / 2.0f)};
    screenRefs.pictureScrollArea->ZoomInOnPosition(target);
  }
  HideTopMenu();
}

// ---- prizes

void GameController::GetBombPrize(int bonus) {
  bombQuant = AddToStock(bombQuant, bonus);
  MarkDirty();
  if (powerUpRefs.bombPowerUpButton) powerUpRefs.bombPowerUpButton->SetQuantity(bombQuant);
}

void GameController::GetWandPrize(int bonus) {
  wandQuant = AddToStock(wandQuant, bonus);
  MarkDirty();
  if (powerUpRefs.wandPowerUpButton) powerUpRefs.wandPowerUpButton->SetQuantity(wandQuant);
}

void GameController::GetZoomhPrize(int bonus) {
  zoomQuant = AddToStock(zoomQuant, bonus);
  MarkDirty();
  if (powerUpRefs.zoomPowerUpButton) powerUpRefs.zoomPowerUpButton->SetQuantity(zoomQuant);
}

void GameController::GetPrize() {
  GetBombPrize(kDailyBonus);
  GetZoomhPrize(kDailyBonus);
  GetWandPrize(kDailyBonus);
  isGetDailyBonus = true;
}

}  // namespace tinto
