// The game controller: the single controller of the game, and its one home.
// What it is made of, from the bottom up:
//
//   GameState (model/game_state.h)  the pictures, the power-up stock, the
//                                   counters, start-up against the
//                                   preferences store and save.json
//   this class                      the coloring screen: the references the
//                                   screen configuration hands over (one
//                                   struct per part of the screen), its
//                                   tuning, and the screen's own state
//   its parts                       the power-ups (game/power_ups.h), the
//                                   cell numbers and the magnifier
//                                   (game/numbers_and_magnifier.h), with
//                                   their own state, held here
//
// Its methods live in one file per concern: game_controller.cpp (the
// component's life and the start-up check of the references),
// game_controller_picture_area.cpp, _coloring, _power_ups, _completion,
// _theme, _up_menu, _services. A new part of the game (a menu, the
// achievements, the tutorial) adds its references as a struct of its own
// below, its state as a block of its own, and its methods in a file
// game_controller_<part>.cpp.
//
// Start-up runs when the component is attached (Awake): GameState::StartUp.
// The screen configuration then fills the reference structs and calls
// SetupColoringScreen() and SetupPowerUps() once; before the first frame
// (Start) every reference struct is checked and what is missing is logged
// by name.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/numbers_and_magnifier.h"
#include "game/power_ups.h"
#include "model/app_links.h"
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
class LevelCompletion;

class GameController : public SingletonComponent<GameController>,
                       public GameState,
                       public Wired,
                       private PowerUps::Screen,
                       private NumbersAndMagnifier::Screen {
 public:
  GameController() = default;
  explicit GameController(Setup setup) : GameState(std::move(setup)) {}
  // A copy starts afresh from the same set-up: its pictures must not point
  // into the original's categories, and its parts belong to it alone.
  GameController(const GameController& other) : GameController(other.CopyOfSetup()) {}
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

  // The light and dark look: the tinted elements and the image pairs.
  struct ThemeReferences {
    Image* background = nullptr;
    Image* colorPaletteListImage = nullptr;
    Image* upButton = nullptr;   // back
    Image* themeButton = nullptr;  // theme
    Image* musicButton = nullptr;  // music
    Image* progressTrack = nullptr;  // the progress track
    Image* pictureMenuButton = nullptr;  // what to do with the picture
    Image* downImage = nullptr;
    Image* paletteNotch = nullptr;
    Image* topMenuBackground = nullptr;
    Image* paletteImage = nullptr;
    Image* wand_circle = nullptr;
    Image* bomb_circle = nullptr;
    Image* zoom_circle = nullptr;
    Image* secretPicture = nullptr;  // the secret overlay, faded by the zoom
    Image* secretBack = nullptr;
    std::shared_ptr<Sprite> back_light, back_dark;
    std::shared_ptr<Sprite> forLight, forDark;
    std::shared_ptr<Sprite> music_light, music_dark;
    std::shared_ptr<Sprite> pictureMenu_light, pictureMenu_dark;
    std::shared_ptr<Sprite> progress_light, progress_dark;
    std::shared_ptr<Sprite> secret_light, secret_dark;

    void Check(WiringCheck& check) const;
  };

  // The completion view, the confetti and the popups that get confetti.
  struct CompletionReferences {
    Node* wellDone = nullptr;
    RawImage* ImageWellDone = nullptr;
    // The finished picture handed to sharing (the level-complete popup's).
    RawImage* imageForSharing = nullptr;
    Text* ProgressText = nullptr;
    Text* ProfileText = nullptr;
    Text* RandomText = nullptr;
    Node* wellDoneSecretBadge = nullptr;
    // Where the confetti of a finished picture goes, and the sound played.
    Node* levelCompletePopup = nullptr;
    AudioClipPtr WellDone;
    // The confetti burst copied under a popup (inactive; copies start it).
    Node* confettiTemplate = nullptr;
    // The prize popups that get confetti; popups come and go, so they are
    // held weakly.
    NodeRef BombPopup;
    NodeRef ZoomPopup;
    NodeRef WandPopup;
    NodeRef FacebookPopup;
    NodeRef GetRewardPopup;
    NodeRef TutorialPopup;

    void Check(WiringCheck& check) const;
  };

  // The music popup and the coloring flow's no-connection panel.
  struct ServiceReferences {
    Node* musicPopup = nullptr;
    // The popup's sliding container.
    Node* musicPopupContainer = nullptr;
    Node* noConnectionPanel = nullptr;

    void Check(WiringCheck& check) const;
  };

  // What the achievements hand in: they sit above the coloring screen. They
  // count every finished picture, and stop counting a finished picture that
  // is started over or deleted (told before its progress goes).
  struct ProgressionReferences {
    std::function<void()> SetAchievementIds;
    std::function<void(PictureInformation&)> stopCountingPicture;
    // Seams for what is built above the coloring screen later, unset until
    // then. The tutorial: while its cancelColorPictureWhenZoom is set a tap
    // colors nothing (tutorialBlocksColoring answers it), and while its
    // tutorialLevel runs the end of a drag stores the picture's progress in
    // its progressPicture (tutorialStoresProgress gets the percentage).
    // Sharing: a finished picture starts the share buttons' fade-in again
    // (timeToShowShareButtons and both alphas back to 0).
    std::function<bool()> tutorialBlocksColoring;
    std::function<void(float)> tutorialStoresProgress;
    // The tutorial's last coloring step: its bomb finishes the picture from
    // any cell tapped, a blank one too.
    std::function<bool()> tutorialBombsFromAnyCell;

    void Check(WiringCheck& check) const;
  };

  ScreenReferences screenRefs;
  ThemeReferences themeRefs;
  CompletionReferences completionRefs;
  ServiceReferences serviceRefs;
  ProgressionReferences progressionRefs;
  // Where the player is, and the one that moves them (the menus' navigator,
  // handed in by the screen configuration): a picture opening is a move.
  Navigation* navigation = nullptr;

  // Checks every reference struct and logs what is missing (run at Start);
  // returns the required references left unset, as "Owner.name".
  std::vector<std::string> Validate() const override;

  // ==== tuning, set by the screen configuration where it differs

  // Cell sizes and alphas of the picture area (layout units).
  float maxCellSize = 120.0f;
  float maxStartingCellSize = 40.0f;
  float edgePadding = 25.0f;
  float grayscaleColorAlpha = 0.4f;
  float selectionColorAlpha = 0.15f;
  float incorrectColorAlpha = 0.3f;
  float gridLineWidth = 6.0f;
  Color gridLineColor = Color::Black();
  // The completion view's replay.
  float textureAlpha = 0.5f;
  // The app's store page, opened by the review prompt's "I like it!".
  std::string storePageUrl = AppLinks::kStorePage;

  // ==== state of the coloring screen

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
  // The hook on this node through which the coloring screen reaches the
  // completion test (set by SetupPowerUps).
  LevelCompletion* levelCompletion = nullptr;

  // ---- the open picture

  // [0] mask (may be null), [1] grayscale, [2] colored, [3 + i] selection of
  // color i, built when color i is first selected (SelectionTexture).
  std::vector<TexturePtr> gameTextures;
  // Colors whose selection overlay is built, the most recently selected last;
  // only the last kKeptSelectionOverlays are kept.
  std::vector<int> recentSelectionOverlays;
  static constexpr size_t kKeptSelectionOverlays = 4;
  int selectedColorIndex = -1;
  bool completedLevel = false;
  bool isSecretOpen = false;
  // Screen position of the last processed touch, where the click effect shows.
  Vec2 clickEffectPosition;
  // True for the light look; every run starts light.
  bool theme = true;
  // The picture tile tapped last (a pooled tile, so held weakly).
  NodeRef isActivePictureListItem;
  void SetActivePictureListItem(Node* tile) { isActivePictureListItem = NodeRef(tile); }

  // ---- completion and replay

  std::vector<std::string> arrayText;
  int count = 0;
  bool isCompletedItem = false;
  bool replayRunning = false;
  TexturePtr animTexture;
  // The congratulation panel, removed once it has been dismissed for good.
  NodeRef congratsPanel;

  // ---- the palette

  // Set when the palette's snap chose a color; the tutorial reads it.
  bool onColorSelectedTutorial = false;

  // ---- music

  // Where the music popup's container rests (its horizontal anchored position).
  float musicPopupContainerPosition = 0.0f;

  // ==== the game state's own handlers

  // Bound to the button that dismisses the congratulation panel for good.
  void DismissCongratulationForGood();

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
  void CalculateCellFromPosition(Vec2 localPosition, Vec2 contentSize, int& xCell,
                                 int& yCell) const;
  void ColorCell(int xCell, int yCell, int colorIndex);
  void Animate_click(Vec2 pos, Color color);
  void SelectColor(int colorIndex);
  Color SelectedColor() const;

  // ==== theme (game_controller_theme.cpp)

  void OnThemeButtonClick();

  // ==== power-ups (game/power_ups.h)
  //
  // The screen configuration hands the power-ups their buttons and sounds,
  // then calls SetupPowerUps() once, after SetupColoringScreen(): the
  // buttons show their costs and stocks, and the coloring screen's taps reach
  // the completion test.

  PowerUps& powerUps() { return powerUps_; }
  const PowerUps& powerUps() const { return powerUps_; }
  void SetupPowerUps();

  // ==== completion and replay (game_controller_completion.cpp)

  void CheckCompleted();
  void SetInformationToWellDone();
  Routine PlayProgress();
  Routine ZoomOut();
  Routine WaitForReviewPopup();
  void ZoomOutFully();
  void CompleteActiveLevel();
  void Play_Confetti_On_BombPopup();
  void Play_Confetti_On_ZoomPopup();
  void Play_Confetti_On_WandPopup();
  void Play_Confetti_On_FacebookPopup();
  void Play_Confetti_On_GetRewardPopup();
  void Play_Confetti_On_TutorialPopup();
  // The 13 congratulation texts, the cycle starting over.
  void InitCongratulationTexts();
  // A copy of the confetti template under parent; it bursts at once.
  void PlayConfetti(Node* parent);

  // ==== the cell numbers and the magnifier (game/numbers_and_magnifier.h)
  //
  // The screen configuration hands them the glass and the numbers' style
  // before SetupColoringScreen() builds their layers.

  NumbersAndMagnifier& numbers() { return numbers_; }
  const NumbersAndMagnifier& numbers() const { return numbers_; }

  // ==== top-menu fading (game_controller_up_menu.cpp)

  // Fades the top menu and the secret overlay with the zoom; every fixed tick.
  void gameUpMenuBehavior();
  // Takes the secret cover and badge off a picture that is not secret (any
  // more): the fading above only ever touches them for secret pictures.
  void HideSecretOverlay();
  // The finished mark of the theme in the top bar, in the progress's place.
  void ShowFinishedMark();

  // The desktop's keys for the picture, the palette and the power-ups.
  void OnDesktopKey(const std::string& key);

  // ==== music, sharing the app and the no-connection panel
  // (game_controller_services.cpp)

  void OpenMusicPopup();
  // Bound to the recommend-app button: the share sheet with the recommendation.
  void ShareAppButton();
  static std::string RecommendationText(const std::string& storePage);
  void EnabledPanelNetConnection();
  void DisabledPanelNetConnection();
  // A failed request's notice: the no-connection panel for a few seconds,
  // counted again from a later failure.
  void ShowNoConnectionNotice();
  static constexpr double kNoConnectionNoticeSeconds = 3.0;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;
  double Now() const override;

 private:
  Prefs* prefs() const;
  TexturePtr GameTexture(size_t index) const {
    return index < gameTextures.size() ? gameTextures[index] : nullptr;
  }
  Routine zoomIfSecret();
  Routine HideNoConnectionNotice(int notice);
  int noConnectionNotices_ = 0;
  Routine MorePictures();
  // What the power-ups ask of the coloring screen.
  PictureInformation* OpenPicture() override { return ActivePictureInfo; }
  int SelectedColorIndex() const override { return selectedColorIndex; }
  void ColorCells(std::span<const Cell> cells) override;
  void AfterFill() override;
  void ZoomInOnCell(Cell cell) override;
  bool MagnifierShown() const override;
  void PlayEffect(const AudioClipPtr& clip) override;

  // What the numbers and the magnifier ask of it.
  PictureScrollArea* ScrollArea() override { return screenRefs.pictureScrollArea; }
  float CellSize() const override { return maxCellSize; }
  float GridLineWidth() const override { return gridLineWidth; }
  Node* TakeGridLine(Node* parent) override;
  void PlaceGridLine(Node* line, float pos, bool vertical) override { SetupGridLine(line, pos, vertical); }

  PowerUps powerUps_{*this, *this};
  NumbersAndMagnifier numbers_{*this};
  bool SoundOn() const;
  void VibrateIfOn();
};

}  // namespace tinto
