// The power-ups of the coloring screen: the bomb colors a disc of cells
// around the tapped one, the magic wand the connected region of the tapped
// cell's number, and the search zoom flies the view to a random uncolored
// cell of the selected color. Each has a stock (kept in the game state, so it
// is saved), a cost per use and a button; prizes from elsewhere in the game
// raise the stock, and the daily bonus gives ten of each.
//
// Which cells a fill colors is worked out by the free functions below, from
// the picture alone. PowerUps decides when a power-up may be used, pays for
// it, plays its sound and shows it on its button; the cells themselves are
// colored by the coloring screen, through its own way of coloring a cell, so
// a fill counts for progress, the replay, the save and the achievements as
// taps do.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tinto {

class GameState;
class PictureInformation;
class PowerUpButton;
class WiringCheck;

// The power-up the next tap on the picture uses.
enum class PowerUp { None = 0, Bomb = 1, Wand = 2, Zoom = 3 };

// A cell of a picture: column x, row y (row 0 at the bottom).
struct Cell {
  int x = 0;
  int y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// ---- the fills: picture in, cells out
//
// Each fill also comes in a form that writes into a vector the caller keeps
// (cleared first), so repeated fills reuse its storage.

// The bomb: every numbered, uncolored cell whose center lies within radius
// minus half a cell of the center of (x, y), column by column from the left,
// each column bottom to top. Cells outside the picture are left out.
std::vector<Cell> BombCells(PictureInformation& picture, int x, int y, int radius);
void BombCells(PictureInformation& picture, int x, int y, int radius, std::vector<Cell>& cells);

// The wand: the uncolored cells of the 4-connected region of (x, y)'s number,
// in depth-first order (a cell, then everything reached from its left, right,
// lower and upper neighbour in turn). Colored cells of the region still
// connect it. Nothing for a blank cell or one outside the picture.
std::vector<Cell> WandCells(PictureInformation& picture, int x, int y);
void WandCells(PictureInformation& picture, int x, int y, std::vector<Cell>& cells);

// The zoom: one uncolored cell of colorIndex, drawn at random from the
// state, which moves on only when there is a cell to draw; nothing when the
// color has no uncolored cell left.
std::optional<Cell> ZoomCell(PictureInformation& picture, int colorIndex, uint64_t& randomState);

class PowerUps {
 public:
  // What the power-ups ask of the coloring screen they sit on.
  class Screen {
   public:
    // The open picture; null when none is.
    virtual PictureInformation* OpenPicture() = 0;
    virtual int SelectedColorIndex() const = 0;
    // Colors the cells, each with its own number, as one fill.
    virtual void ColorCells(std::span<const Cell> cells) = 0;
    // After a fill: the palette drops finished colors and the picture is
    // tested for completion.
    virtual void AfterFill() = 0;
    // The zoom's flight: the view zooms in on the cell; the top menu goes.
    virtual void ZoomInOnCell(Cell cell) = 0;
    virtual bool MagnifierShown() const = 0;
    // Plays an effect on the screen's voice when sound effects are on.
    virtual void PlayEffect(const AudioClipPtr& clip) = 0;

   protected:
    ~Screen() = default;
  };

  static constexpr int kDailyBonus = 10;

  PowerUps(GameState& state, Screen& screen) : state_(state), screen_(screen) {}
  PowerUps(const PowerUps&) = delete;
  PowerUps& operator=(const PowerUps&) = delete;

  // ---- set-up by the screen configuration

  void SetButtons(PowerUpButton* bomb, PowerUpButton* wand, PowerUpButton* zoom);
  void SetSounds(AudioClipPtr bomb, AudioClipPtr wand, AudioClipPtr zoom);
  // One use's cost; the screen configuration may raise it before the buttons
  // are built.
  int Cost(PowerUp powerUp) const;
  void SetCost(PowerUp powerUp, int cost);
  int BombRadius() const { return bombRadius_; }
  void SetBombRadius(int radius) { bombRadius_ = radius; }
  // The buttons show their costs and stocks; the first call also seeds the
  // zoom's choice, so each run searches in its own order.
  void Setup(uint64_t seed);
  // Logs the buttons and sounds left unset.
  void Check(WiringCheck& check) const;
  // The power-up's button; null for None or before the screen is built.
  PowerUpButton* Button(PowerUp powerUp) const;

  // ---- selection

  PowerUp Selected() const { return selected_; }
  // Selects a power-up (None deselects) and shows it on the buttons; one
  // with too little stock is not selected.
  void Select(PowerUp powerUp);
  void Deselect() { Select(PowerUp::None); }
  // What a tap on a power-up's button does: the bomb and the wand toggle,
  // the zoom is paid and flown at once.
  void Press(PowerUp powerUp);
  // Whether the bomb's or the wand's button has been pressed on (until a
  // second press, or until nothing is selected).
  bool Toggled(PowerUp powerUp) const;
  // The search zoom without its sound: pays one use and flies the view to a
  // random uncolored cell of the selected color.
  void FlyToUncoloredCell();

  // ---- use

  // A tap on cell (x, y) while a power-up is selected.
  void UseAt(int x, int y);
  // Every fixed-rate tick: the buttons show only while the magnifier is
  // hidden, nothing stays selected while it shows, and the buttons' toggles
  // are cleared when nothing is selected.
  void Tick();

  // ---- stock and prizes

  int Stock(PowerUp powerUp) const;
  // Raises (or, negative, lowers) the stock within its bounds; the save and
  // the button follow.
  void AddPrize(PowerUp powerUp, int bonus);
  // The daily bonus: ten of each. It marks the bonus on offer as given.
  void GiveDailyBonus();
  // Whether the bonus on offer has been given (true until one comes due).
  bool DailyBonusGiven() const { return dailyBonusGiven_; }
  void OfferDailyBonus() { dailyBonusGiven_ = false; }
  // Whether the daily bonus popup may open now: not while another popup or
  // the tutorial holds the screen.
  bool DailyBonusPopupAllowed() const { return dailyBonusPopupAllowed_; }
  void AllowDailyBonusPopup(bool allowed) { dailyBonusPopupAllowed_ = allowed; }

 private:
  int& StockOf(PowerUp powerUp);
  // Pays one use; false when the stock is too low.
  bool Pay(PowerUp powerUp);
  void ShowStock(PowerUp powerUp);

  GameState& state_;
  Screen& screen_;
  PowerUpButton* bombButton_ = nullptr;
  PowerUpButton* wandButton_ = nullptr;
  PowerUpButton* zoomButton_ = nullptr;
  AudioClipPtr bombSound_;
  AudioClipPtr wandSound_;
  AudioClipPtr zoomSound_;
  int bombCost_ = 1;
  int wandCost_ = 1;
  int zoomCost_ = 1;
  int bombRadius_ = 5;
  PowerUp selected_ = PowerUp::None;
  bool bombToggled_ = false;
  bool wandToggled_ = false;
  bool seeded_ = false;
  bool dailyBonusGiven_ = true;
  bool dailyBonusPopupAllowed_ = true;
  // State of the zoom's pseudo-random choice of a cell.
  uint64_t zoomRandomState_ = 0x2545F4914F6CDD1Dull;
  // The cells of the last fill; kept so the next one reuses the storage.
  std::vector<Cell> fillCells_;
};

}  // namespace tinto
