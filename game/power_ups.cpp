// The power-ups: the fills worked out on a picture, and the part of the
// coloring screen that selects, pays for and uses them.
#include "game/power_ups.h"

#include <algorithm>
#include <utility>

#include "game/power_up_button.h"
#include "model/game_state.h"
#include "model/picture_information.h"
#include "platform/core/log.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/node.h"

namespace tinto {

namespace {

// splitmix64: small, fast and good enough to pick a cell.
uint64_t NextRandom(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A cell still to color: numbered, and not colored yet.
bool Uncolored(const CellGrid& numbers, const CellGrid* progress, int x, int y) {
  return numbers[size_t(y)][size_t(x)] >= 0 && (!progress || (*progress)[size_t(y)][size_t(x)] != -1);
}

}  // namespace

// ---- the fills

std::vector<Cell> BombCells(PictureInformation& picture, int x, int y, int radius) {
  std::vector<Cell> cells;
  BombCells(picture, x, y, radius, cells);
  return cells;
}

void BombCells(PictureInformation& picture, int x, int y, int radius, std::vector<Cell>& cells) {
  cells.clear();
  const int xCells = picture.XCells();
  const int yCells = picture.YCells();
  const CellGrid& numbers = picture.ColorNumbers();
  const CellGrid* progress = picture.ProgressIfStarted();
  if (radius < 1) return;
  // A center within radius - 1/2: the squared distance, a whole number, is
  // at most (radius - 1/2)^2 = radius^2 - radius + 1/4.
  const int64_t reach = int64_t(radius) * radius - radius;
  for (int column = std::max(x - radius, 0); column <= std::min(x + radius, xCells - 1); ++column) {
    for (int row = std::max(y - radius, 0); row <= std::min(y + radius, yCells - 1); ++row) {
      const int64_t dx = column - x;
      const int64_t dy = row - y;
      if (dx * dx + dy * dy <= reach && Uncolored(numbers, progress, column, row)) {
        cells.push_back({column, row});
      }
    }
  }
}

// The stack holds the neighbours still to visit, the next one on top, so the
// order is the same as a recursive walk's without its depth.
std::vector<Cell> WandCells(PictureInformation& picture, int x, int y) {
  std::vector<Cell> cells;
  WandCells(picture, x, y, cells);
  return cells;
}

void WandCells(PictureInformation& picture, int x, int y, std::vector<Cell>& cells) {
  cells.clear();
  const int xCells = picture.XCells();
  const int yCells = picture.YCells();
  if (x < 0 || y < 0 || x >= xCells || y >= yCells) return;
  const CellGrid& numbers = picture.ColorNumbers();
  const CellGrid* progress = picture.ProgressIfStarted();
  const int colorIndex = numbers[size_t(y)][size_t(x)];
  if (colorIndex < 0) return;

  std::vector<uint8_t> visited(size_t(xCells) * size_t(yCells), 0);
  auto fits = [&](int cx, int cy) {
    return cx >= 0 && cy >= 0 && cx < xCells && cy < yCells &&
           numbers[size_t(cy)][size_t(cx)] == colorIndex &&
           !visited[size_t(cy) * size_t(xCells) + size_t(cx)];
  };
  std::vector<Cell> stack{{x, y}};
  while (!stack.empty()) {
    const Cell cell = stack.back();
    stack.pop_back();
    // A cell may have been reached through another path since it was pushed.
    uint8_t& seen = visited[size_t(cell.y) * size_t(xCells) + size_t(cell.x)];
    if (seen) continue;
    seen = 1;
    if (Uncolored(numbers, progress, cell.x, cell.y)) cells.push_back(cell);
    const Cell next[4] = {
        {cell.x, cell.y + 1}, {cell.x, cell.y - 1}, {cell.x + 1, cell.y}, {cell.x - 1, cell.y}};
    for (const Cell& n : next) {
      if (fits(n.x, n.y)) stack.push_back(n);
    }
  }
}

// Counted first, then the chosen one found again: nothing to allocate.
std::optional<Cell> ZoomCell(PictureInformation& picture, int colorIndex, uint64_t& randomState) {
  if (colorIndex < 0) return std::nullopt;
  const int xCells = picture.XCells();
  const int yCells = picture.YCells();
  const CellGrid& numbers = picture.ColorNumbers();
  const CellGrid* progress = picture.ProgressIfStarted();
  auto open = [&](int cx, int cy) {
    return numbers[size_t(cy)][size_t(cx)] == colorIndex &&
           (!progress || (*progress)[size_t(cy)][size_t(cx)] >= 0);
  };
  size_t candidates = 0;
  for (int cy = 0; cy < yCells; ++cy) {
    for (int cx = 0; cx < xCells; ++cx) candidates += open(cx, cy) ? 1 : 0;
  }
  if (candidates == 0) return std::nullopt;
  size_t pick = size_t(NextRandom(randomState) % candidates);
  for (int cy = 0; cy < yCells; ++cy) {
    for (int cx = 0; cx < xCells; ++cx) {
      if (open(cx, cy) && pick-- == 0) return Cell{cx, cy};
    }
  }
  return std::nullopt;
}

// ---- set-up

void PowerUps::SetButtons(PowerUpButton* bomb, PowerUpButton* wand, PowerUpButton* zoom) {
  bombButton_ = bomb;
  wandButton_ = wand;
  zoomButton_ = zoom;
}

void PowerUps::SetSounds(AudioClipPtr bomb, AudioClipPtr wand, AudioClipPtr zoom) {
  bombSound_ = std::move(bomb);
  wandSound_ = std::move(wand);
  zoomSound_ = std::move(zoom);
}

int PowerUps::Cost(PowerUp powerUp) const {
  switch (powerUp) {
    case PowerUp::Bomb: return bombCost_;
    case PowerUp::Wand: return wandCost_;
    case PowerUp::Zoom: return zoomCost_;
    case PowerUp::None: return 0;
  }
  return 0;
}

void PowerUps::SetCost(PowerUp powerUp, int cost) {
  switch (powerUp) {
    case PowerUp::Bomb: bombCost_ = cost; break;
    case PowerUp::Wand: wandCost_ = cost; break;
    case PowerUp::Zoom: zoomCost_ = cost; break;
    case PowerUp::None: break;
  }
}

void PowerUps::Setup(uint64_t seed) {
  if (!seeded_) {
    zoomRandomState_ ^= seed;
    seeded_ = true;
  }
  for (PowerUp powerUp : {PowerUp::Bomb, PowerUp::Wand, PowerUp::Zoom}) {
    if (PowerUpButton* button = Button(powerUp)) button->SetCost(Cost(powerUp));
  }
  for (PowerUp powerUp : {PowerUp::Bomb, PowerUp::Wand, PowerUp::Zoom}) ShowStock(powerUp);
}

void PowerUps::Check(WiringCheck& check) const {
  check.Required("bombButton", bombButton_);
  check.Required("wandButton", wandButton_);
  check.Required("zoomButton", zoomButton_);
  check.Required("bombSound", bombSound_);
  check.Required("wandSound", wandSound_);
  check.Required("zoomSound", zoomSound_);
}

// ---- selection

void PowerUps::Select(PowerUp powerUp) {
  selected_ = Stock(powerUp) < Cost(powerUp) ? PowerUp::None : powerUp;
  for (PowerUp each : {PowerUp::Bomb, PowerUp::Wand, PowerUp::Zoom}) {
    if (PowerUpButton* button = Button(each)) button->SetSelected(selected_ == each);
  }
}

void PowerUps::Press(PowerUp powerUp) {
  switch (powerUp) {
    case PowerUp::Bomb:
      Select(bombToggled_ ? PowerUp::None : PowerUp::Bomb);
      bombToggled_ = !bombToggled_;
      return;
    case PowerUp::Wand:
      Select(wandToggled_ ? PowerUp::None : PowerUp::Wand);
      wandToggled_ = !wandToggled_;
      return;
    case PowerUp::Zoom:
      if (Stock(PowerUp::Zoom) >= zoomCost_) screen_.PlayEffect(zoomSound_);
      Select(PowerUp::Zoom);
      FlyToUncoloredCell();
      // The search is paid and flown as it is chosen. Left selected, the next
      // tap on the picture would pay for it again and color nothing, so it is
      // done once it has been used: the button goes back and taps color.
      Select(PowerUp::None);
      return;
    case PowerUp::None:
      Deselect();
      return;
  }
}

bool PowerUps::Toggled(PowerUp powerUp) const {
  return powerUp == PowerUp::Bomb ? bombToggled_ : powerUp == PowerUp::Wand && wandToggled_;
}

void PowerUps::FlyToUncoloredCell() {
  if (!Pay(PowerUp::Zoom)) return;
  if (Stock(PowerUp::Zoom) == 0) selected_ = PowerUp::None;
  PictureInformation* picture = screen_.OpenPicture();
  if (!picture) return;
  const int color = screen_.SelectedColorIndex();
  if (color < 0) return;
  const std::optional<Cell> target = ZoomCell(*picture, color, zoomRandomState_);
  if (!target) {
    Log::Debug("Zoom: no uncolored cell of color ", color + 1, " left");
    return;
  }
  screen_.ZoomInOnCell(*target);
}

// ---- use

void PowerUps::UseAt(int x, int y) {
  PictureInformation* picture = screen_.OpenPicture();
  if (!picture) return;
  const PowerUp used = selected_;
  if (used == PowerUp::None) return;
  if (!Pay(used)) {
    // Shows the button as it is: nothing selected.
    Select(used);
    return;
  }
  if (used == PowerUp::Zoom) {
    // The zoom was used when it was selected; a tap spends one more and only
    // deselects it.
    selected_ = PowerUp::None;
    return;
  }
  if (used == PowerUp::Bomb) screen_.PlayEffect(bombSound_);
  if (used == PowerUp::Bomb) {
    BombCells(*picture, x, y, bombRadius_, fillCells_);
  } else {
    WandCells(*picture, x, y, fillCells_);
  }
  if (!fillCells_.empty()) screen_.ColorCells(fillCells_);
  if (used == PowerUp::Wand) screen_.PlayEffect(wandSound_);
  screen_.AfterFill();
  // The last use keeps its button lit until the next selection change.
  if (Stock(used) != 0 || picture->IsLevelComplete()) {
    Select(PowerUp::None);
  } else {
    selected_ = PowerUp::None;
  }
}

void PowerUps::Tick() {
  const bool glassShown = screen_.MagnifierShown();
  for (PowerUpButton* button : {bombButton_, wandButton_, zoomButton_}) {
    if (button) button->node()->SetActive(!glassShown);
  }
  if (glassShown) Select(PowerUp::None);
  if (selected_ == PowerUp::None) {
    bombToggled_ = false;
    wandToggled_ = false;
  }
}

// ---- stock and prizes

int PowerUps::Stock(PowerUp powerUp) const {
  switch (powerUp) {
    case PowerUp::Bomb: return state_.bombCount;
    case PowerUp::Wand: return state_.wandCount;
    case PowerUp::Zoom: return state_.zoomCount;
    case PowerUp::None: return 0;
  }
  return 0;
}

void PowerUps::AddPrize(PowerUp powerUp, int bonus) {
  if (powerUp == PowerUp::None) return;
  int& stock = StockOf(powerUp);
  stock = GameState::AddToStock(stock, bonus);
  state_.MarkDirty();
  ShowStock(powerUp);
}

void PowerUps::GiveDailyBonus() {
  AddPrize(PowerUp::Bomb, kDailyBonus);
  AddPrize(PowerUp::Zoom, kDailyBonus);
  AddPrize(PowerUp::Wand, kDailyBonus);
  dailyBonusGiven_ = true;
}

// ---- helpers

int& PowerUps::StockOf(PowerUp powerUp) {
  return powerUp == PowerUp::Bomb ? state_.bombCount
         : powerUp == PowerUp::Wand ? state_.wandCount
                                    : state_.zoomCount;
}

PowerUpButton* PowerUps::Button(PowerUp powerUp) const {
  switch (powerUp) {
    case PowerUp::Bomb: return bombButton_;
    case PowerUp::Wand: return wandButton_;
    case PowerUp::Zoom: return zoomButton_;
    case PowerUp::None: return nullptr;
  }
  return nullptr;
}

bool PowerUps::Pay(PowerUp powerUp) {
  if (powerUp == PowerUp::None || Stock(powerUp) < Cost(powerUp)) return false;
  StockOf(powerUp) -= Cost(powerUp);
  state_.MarkDirty();
  ShowStock(powerUp);
  return true;
}

void PowerUps::ShowStock(PowerUp powerUp) {
  if (PowerUpButton* button = Button(powerUp)) button->SetQuantity(Stock(powerUp));
}

}  // namespace tinto
