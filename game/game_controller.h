// The game controller: the coloring screen, and the holder of the game's
// state.
//
//   GameState (model/game_state.h)  the pictures, the power-up stock, the
//                                   counters, start-up against the
//                                   preferences store and save.json; held
//                                   here and reached through State()
//   this class                      the coloring screen: the open picture,
//                                   its layers, coloring a cell, the
//                                   selection overlays, the references the
//                                   screen configuration hands over and its
//                                   tuning
//   its parts                       the power-ups (game/power_ups.h) and
//                                   the cell numbers with the magnifier
//                                   (game/numbers_and_magnifier.h), held
//                                   here; the completion view
//                                   (game/picture_completion.h) and the
//                                   light and dark look
//                                   (game/coloring_theme.h), components of
//                                   their own on this node
//
// Its methods live in one file per concern: game_controller.cpp (the
// component's life and the start-up check of the references),
// game_controller_picture_area.cpp, _coloring, _power_ups and _up_menu.
//
// Start-up runs when the component is attached (Awake): GameState::StartUp.
// The screen configuration then fills the reference structs and calls
// SetupColoringScreen() and SetupPowerUps() once; before the first frame
// (Start) every reference struct is checked and what is missing is logged
// by name.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/numbers_and_magnifier.h"
#include "game/power_ups.h"
#include "model/game_state.h"
#include "model/navigation.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/core/wiring_check.h"
#include "platform/gfx/texture.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class Prefs;
class PictureScrollArea;
class RawImage;
class Image;
class Mask;
class AlphaGroup;
class ObjectPool;
class AudioPlayer;
struct Sprite;
class Text;
class Button;
// The parts of the coloring screen with behaviour of their own
// (game/coloring_screen_parts.h).
class PaletteStrip;
class PictureCompletion;
class ColoringTheme;

class GameController : public SingletonComponent<GameController>,
                       public Wired,
                       private PowerUps::Screen,
                       private NumbersAndMagnifier::Screen {
 public:
  GameController() = default;
  using Setup = GameState::Setup;
  explicit GameController(Setup setup) : state_(std::move(setup)) {}
  // A copy starts afresh from the same set-up: its pictures must not point
  // into the original's categories, and its parts belong to it alone.
  GameController(const GameController& other) : GameController(other.state_.CopyOfSetup()) {}
  GameController& operator=(const GameController&) = delete;
  std::unique_ptr<Component> Clone() const override;

  // ==== references handed over by the screen configuration

  // The coloring screen's picture area, top-menu marks, click effect,
  // palette strip and sound.
  struct ScreenReferences {
    PictureScrollArea* pictureScrollArea = nullptr;
    Node* pictureContainer = nullptr;
    PaletteStrip* colorPaletteList = nullptr;
    Node* secretBadge = nullptr;  // the badge of an open secret picture
    Node* completed = nullptr;   // the finished mark, light and dark
    Node* completed_dark = nullptr;
    Node* progress = nullptr;  // the progress in the top menu
    Node* text = nullptr;      // the hint under the picture
    Node* shareButton = nullptr;
    // The click effect: templates for screens under 2000 pixels high and for
    // taller ones, and where the copies go.
    Node* clickEffect = nullptr;
    Node* clickEffectLarge = nullptr;
    Node* viewPortForAnimation = nullptr;
    // The screen's one effects voice (none without an audio device) and the
    // paint click.
    AudioPlayer* effectsVoice = nullptr;
    AudioClipPtr ClickOnPaint;

    void Check(WiringCheck& check) const;
  };

  // What the achievements and the tutorial hand in: they sit above the
  // coloring screen. The achievements stop counting a finished picture that
  // is started over or deleted (told before its progress goes).
  struct ProgressionReferences {
    std::function<void(PictureInformation&)> stopCountingPicture;
    // The tutorial: while its cancelColorPictureWhenZoom is set a tap colors
    // nothing (tutorialBlocksColoring answers it), and while its
    // tutorialLevel runs the end of a drag stores the picture's progress in
    // its progressPicture (tutorialStoresProgress gets the percentage).
    std::function<bool()> tutorialBlocksColoring;
    std::function<void(float)> tutorialStoresProgress;
    // The tutorial's last coloring step: its bomb finishes the picture from
    // any cell tapped, a blank one too.
    std::function<bool()> tutorialBombsFromAnyCell;

    void Check(WiringCheck& check) const;
  };

  // Where the screen configuration writes them.
  ScreenReferences& screenReferences() { return screenRefs; }
  const ScreenReferences& screenReferences() const { return screenRefs; }
  ProgressionReferences& progressionReferences() { return progressionRefs; }
  // Where the player is, and the one that moves them (the menus' navigator,
  // handed in by the screen configuration): a picture opening is a move.
  void SetNavigation(Navigation* navigation) { navigation_ = navigation; }

  // Checks every reference struct and logs what is missing (run at Start);
  // returns the required references left unset, as "Owner.name".
  std::vector<std::string> Validate() const override;

  // ==== tuning, set by the screen configuration where it differs

  // Cell sizes and alphas of the picture area (layout units), and its grid
  // lines.
  struct Tuning {
    float maxCellSize = 120.0f;
    float maxStartingCellSize = 40.0f;
    float edgePadding = 25.0f;
    float grayscaleColorAlpha = 0.4f;
    float selectionColorAlpha = 0.15f;
    float incorrectColorAlpha = 0.3f;
    float gridLineWidth = 6.0f;
    Color gridLineColor = Color::Black();
  };
  Tuning& tuning() { return tuning_; }
  const Tuning& tuning() const { return tuning_; }

  // ==== the coloring screen as it is now

  int SelectedColorIndex() const override { return selectedColorIndex; }
  // An open secret picture (its cover fades with the zoom).
  bool SecretOpen() const { return isSecretOpen; }
  // The picture tile tapped last, while it is still there.
  Node* ActivePictureListItem() const { return isActivePictureListItem.get(); }
  void SetActivePictureListItem(Node* tile) { isActivePictureListItem = NodeRef(tile); }
  // The picture's content node (its size is the picture at full size, its
  // scale the fit), its mask, the grid lines' layer and how many grid lines
  // the pool has made, the selection overlay shown.
  const Node* PictureContent() const { return pictureContent; }
  const Mask* PictureMask() const { return pictureContentMask; }
  const AlphaGroup* GridLines() const { return gridLineContainer; }
  size_t GridLinesMade() const;
  TexturePtr ShownSelection() const;
  // [0] mask (may be null), [1] grayscale, [2] colored, [3 + i] selection of
  // color i, built when color i is first selected (SelectionTexture).
  const std::vector<TexturePtr>& GameTextures() const { return gameTextures; }
  static constexpr size_t kKeptSelectionOverlays = 4;

  // Set when the palette's snap chose a color; the tutorial reads and
  // clears it.
  bool ColorChosenBySnap() const { return onColorSelectedTutorial; }
  void SetColorChosenBySnap(bool chosen) { onColorSelectedTutorial = chosen; }

  // ==== picture area (game_controller_picture_area.cpp)

  // Creation work of the coloring screen: layers, grid-line pool, gestures.
  void SetupColoringScreen();
  void StartLevel(PictureInformation& pictureInfo);
  void SetupLevel(PictureInformation& pictureInfo);
  // Fits the picture into the area and sets the zoom range, at the end of
  // the frame in which it starts (the layout has its final size by then).
  Routine SetupPictureArea(PictureInformation* pictureInfo);
  void SetupGridLines(PictureInformation& pictureInfo, float cellSize);
  void SetupGridLine(Node* gridLine, float pos, bool vertical);
  void Clear();
  void CreatePictureContentObjects();
  Node* CreateContainerObj(const std::string& containerName, Node* containersParent);
  void UnlockLevel(PictureInformation& pictureInfo);
  // Forgets a picture's coloring: a finished one first comes off the
  // achievements' counts, then its cells, replay record and finished flag go.
  // Every way of starting a picture over or deleting it comes here.
  void DeleteLevelProgress(PictureInformation& pictureInformation);
  // The open picture starts over on the coloring screen.
  void RestartPicture();
  // The coloring screen's secret mode for the next picture: kept as isSecretOpen
  // and shown by the secret badge.
  void Secret(bool secret);
  PaletteStrip* GetPalette() const { return screenRefs.colorPaletteList; }
  TexturePtr MaskTexture() const { return GameTexture(0); }
  TexturePtr GrayscaleTexture() const { return GameTexture(1); }
  TexturePtr ColoredTexture() const { return GameTexture(2); }
  // The overlay of the selected color, built on first use.
  TexturePtr SelectionTexture();

  // ==== coloring (game_controller_coloring.cpp)

  void OnPictureAreaClicked(Vec2 screenPosition);
  void OnPictureAreaZoomed(Vec2 scale);
  void OnPictureAreaMoved(Vec2 position);
  void OnPictureAreaDragStart(Vec2 screenPosition);
  void OnPictureAreaDragged(Vec2 screenPosition);
  void OnPictureAreaDragEnd();
  void ColorPixel(Vec2 screenPosition);
  // The cell of the open picture under a screen position; nothing off the
  // picture (or with none open).
  std::optional<Cell> CellAt(Vec2 screenPosition) const;
  // The screen position of a point of the open picture given in cells from
  // its lower-left corner (cell (x, y) spans x..x+1, y..y+1), at the zoom
  // and pan of the moment.
  Vec2 ScreenPositionOfCells(Vec2 cells) const;
  Vec2 CellCenter(int x, int y) const {
    return ScreenPositionOfCells({float(x) + 0.5f, float(y) + 0.5f});
  }
  // A finger drags over the picture (painting, with a color selected).
  bool DragUnderWay() const;
  void ColorCell(int xCell, int yCell, int colorIndex);
  void Animate_click(Vec2 pos, Color color);
  void SelectColor(int colorIndex);
  Color SelectedColor() const;

  // ==== power-ups (game/power_ups.h)
  //
  // The screen configuration hands the power-ups their buttons and sounds,
  // then calls SetupPowerUps() once, after SetupColoringScreen(): the
  // buttons show their costs and stocks.

  PowerUps& powerUps() { return powerUps_; }
  const PowerUps& powerUps() const { return powerUps_; }
  void SetupPowerUps();

  // ==== what the finished picture asks of the screen

  // The game state the screen plays on.
  GameState& State() { return state_; }
  const GameState& State() const { return state_; }
  // The completion view and what happens once a picture is finished
  // (game/picture_completion.h); set by the screen configuration.
  void SetCompletion(PictureCompletion* completion) { completion_ = completion; }
  // The light and dark look (game/coloring_theme.h); set by the screen
  // configuration. Without one the screen stays light.
  void SetTheme(ColoringTheme* theme) { theme_ = theme; }
  bool LightLook() const;
  // After cells were colored: finished colors drop out of the palette and a
  // finished picture is celebrated.
  void AfterColoring();
  // The open picture is finished: its secret cover, the magnifier and the
  // numbers go, the top bar shows the finished mark, and taps on it color
  // nothing until the next picture is set up.
  void ShowFinished();
  bool levelCompleted() const { return completedLevel; }
  // Sets the picture up again for the completion view; a finished picture
  // stays finished.
  void SetupLevelAsShown(PictureInformation& pictureInfo);
  // The whole picture in view, the zoom back at its start.
  void ShowWholePicture();
  // Plays an effect on the screen's voice when sound effects are on.
  void PlayEffect(const AudioClipPtr& clip) override;

  // ==== the cell numbers and the magnifier (game/numbers_and_magnifier.h)
  //
  // The screen configuration hands them the glass and the numbers' style
  // before SetupColoringScreen() builds their layers.

  NumbersAndMagnifier& numbers() { return numbers_; }
  const NumbersAndMagnifier& numbers() const { return numbers_; }

  // ==== top-menu fading (game_controller_up_menu.cpp)

  // Fades the top menu and the secret overlay with the zoom; every fixed tick.
  void gameUpMenuBehavior();
  // Takes the top menu's buttons away (the search zoom flies in).
  void HideTopMenu();
  // Takes the secret cover and badge off a picture that is not secret (any
  // more): the fading above only ever touches them for secret pictures.
  void HideSecretOverlay();
  // The finished mark of the theme in the top bar, in the progress's place.
  void ShowFinishedMark();

  // The desktop's keys for the picture, the palette and the power-ups.
  void OnDesktopKey(const std::string& key);

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  Prefs* prefs() const;
  void CalculateCellFromPosition(Vec2 localPosition, Vec2 contentSize, int& xCell,
                                 int& yCell) const;
  TexturePtr GameTexture(size_t index) const {
    return index < gameTextures.size() ? gameTextures[index] : nullptr;
  }
  Routine zoomIfSecret();
  PictureCompletion* completion_ = nullptr;
  ColoringTheme* theme_ = nullptr;
  // What the power-ups ask of the coloring screen.
  PictureInformation* OpenPicture() override { return state_.ActivePictureInfo; }
  void ColorCells(std::span<const Cell> cells) override;
  void AfterFill() override;
  void ZoomInOnCell(Cell cell) override;
  bool MagnifierShown() const override;

  // What the numbers and the magnifier ask of it.
  PictureScrollArea* ScrollArea() override { return screenRefs.pictureScrollArea; }
  float CellSize() const override { return tuning_.maxCellSize; }
  float GridLineWidth() const override { return tuning_.gridLineWidth; }
  Node* TakeGridLine(Node* parent) override;
  void PlaceGridLine(Node* line, float pos, bool vertical) override { SetupGridLine(line, pos, vertical); }

  // The frame clock's time, which the saves are measured on.
  double Now() const;

  bool SoundOn() const;
  void VibrateIfOn();

  // ==== state of the coloring screen

  ScreenReferences screenRefs;
  ProgressionReferences progressionRefs;
  Navigation* navigation_ = nullptr;
  Tuning tuning_;

  // ---- the picture area's layers, built once by SetupColoringScreen

  Node* pictureContent = nullptr;  // "picture_content": size = content size, scale = fit scale
  Mask* pictureContentMask = nullptr;
  RawImage* pictureMaskImage = nullptr;
  RawImage* grayscaleImage = nullptr;
  RawImage* selectionImage = nullptr;
  RawImage* coloredImage = nullptr;
  AlphaGroup* gridLineContainer = nullptr;
  Node* gridLineTemplate = nullptr;
  std::shared_ptr<ObjectPool> gridLinePool;

  // ---- the open picture

  // [0] mask (may be null), [1] grayscale, [2] colored, [3 + i] selection of
  // color i, built when color i is first selected (SelectionTexture).
  std::vector<TexturePtr> gameTextures;
  // Colors whose selection overlay is built, the most recently selected last;
  // only the last kKeptSelectionOverlays are kept.
  std::vector<int> recentSelectionOverlays;
  int selectedColorIndex = -1;
  bool completedLevel = false;
  bool isSecretOpen = false;
  // Screen position of the last processed touch, where the click effect shows.
  Vec2 clickEffectPosition;
  // The picture tile tapped last (a pooled tile, so held weakly).
  NodeRef isActivePictureListItem;
  // Set when the palette's snap chose a color.
  bool onColorSelectedTutorial = false;

  GameState state_;
  PowerUps powerUps_{state_, *this};
  NumbersAndMagnifier numbers_{*this};
};

}  // namespace tinto
