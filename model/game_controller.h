// The game controller: the single controller of the game. This file holds
// the game's state (the categories and their pictures, the played pictures,
// the open picture, the power-up stock, the place flags), its start-up and
// the saved game "save.json"; the coloring screen's members join it from
// game/game_controller_*.cpp.
//
// Start-up runs when the component is attached (Awake): the finished-picture
// count is read, the preferences store is wiped once on a first launch, the
// pictures are built from the categories handed over in the Setup and the
// saved game is restored. The saved game is written when the app is paused,
// quits or the controller is destroyed, when a picture is finished or a
// picture made from a photo is added, and at most once a minute while
// something is marked dirty.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/app_links.h"
#include "model/catalog.h"
#include "model/category_info.h"
#include "model/picture_information.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/gfx/texture.h"
#include "platform/scene/node.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class Prefs;
// The coloring screen's engine pieces and the parts built around it
// (game/coloring_screen_parts.h); only pointers are held here.
class PictureScrollArea;
class RawImage;
class Image;
class Mask;
class AlphaGroup;
class ObjectPool;
class AudioPlayer;
struct Sprite;
class PaletteStrip;
class CellNumbers;
class PowerUps;
class LevelCompletion;
// Power-ups and completion (game/game_controller_power_ups.cpp,
// game/game_controller_completion.cpp).
class PowerUpButton;
class Text;
// Cell numbers (game/color_numbers_text.h).
class ColorNumbersText;

// The power-up the next tap on the picture uses.
enum class PowerUp { None = 0, Bomb = 1, Wand = 2, Zoom = 3 };

class GameController : public SingletonComponent<GameController> {
 public:
  // What the screen configuration hands over at creation.
  struct Setup {
    // The categories in display order, with their picture file texts.
    std::vector<CategoryInfo> categoryInfos;
    // The app's private data folder: save.json and /CustomPictures live here.
    // Empty keeps everything in memory (nothing is read or written).
    std::filesystem::path dataFolder;
    // The date of the first category's first picture (the daily pictures).
    LocalDateTime firstDailyDate = kDefaultFirstDailyDate;
  };

  // Seconds between two automatic saves while something changed.
  static constexpr double kAutosaveSeconds = 60.0;
  // The saved game must fit in memory at once; a larger file is moved aside.
  static constexpr uint64_t kMaxSaveFileBytes = 512ull * 1024 * 1024;

  GameController() = default;
  explicit GameController(Setup setup);
  // A copy starts afresh from the same set-up: its pictures must not point
  // into the original's categories.
  std::unique_ptr<Component> Clone() const override;

  // ---- the saved game

  std::string SaveFilePath() const;
  // Builds the picture lists and restores the saved game. Runs at creation.
  void Load();
  // Writes the saved game atomically; false (logged) when it could not.
  bool Save();
  // Something the saved game holds has changed (a cell colored, a power-up
  // spent); the next minute's check writes it.
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Writes the saved game when something changed; false only on a failed write.
  bool SaveIfDirty();
  // A picture was just finished: its progress is written at once.
  void NotePictureFinished() { Save(); }
  // A picture made from a photo: kept for the rest of the run, started
  // (0 %), added to the played pictures and written at once so it is still
  // listed after a crash.
  PictureInformation* AddUserCreatedPicture(std::string fileText);
  // Adds a picture to the played ones unless it is already there.
  void AddPlayedPicture(PictureInformation* pictureInfo);
  // The folder of the pictures made from photos.
  std::filesystem::path CreatePictureFolder() const;

  // ---- state

  // Fixed after creation: the pictures read their file texts from here.
  const std::vector<CategoryInfo>& CategoryInfos() const { return categoryInfos; }
  // The date the first daily picture belongs to (from the catalog).
  const LocalDateTime& FirstDailyDate() const { return firstDailyDate_; }
  void AddCurrency(int amount) { CurrencyAmount += amount; }
  void InitPictureSettingsNumbers();
  // True on its first call after start only.
  bool CountsCategorTimer();
  // Bound to the button that dismisses the congratulation panel for good.
  void isCheckDestoyPopup();

  std::vector<PictureInformation*> PictureInfos;
  std::vector<PictureInformation*> PlayedPictureInfos;
  PictureInformation* ActivePictureInfo = nullptr;
  int CurrencyAmount = 0;
  int bombQuant = 3;
  int wandQuant = 3;
  int zoomQuant = 3;
  std::vector<std::vector<int>> secretPictureNumbers;
  int countDonePictures = 0;
  bool countsCategDaily = false;
  bool isCategory = true;
  bool isLibrary = false;
  bool isDaily = false;
  bool isProfile = false;
  bool isSetting = false;
  bool isCreate = false;
  bool isSound = false;
  bool transited = false;

  // The congratulation panel, removed once it has been dismissed for good.
  NodeRef congratsPanel;

  // ==== the coloring screen (game/game_controller_*.cpp)
  //
  // The screen configuration sets the references below, then calls
  // SetupColoringScreen() once: it builds the picture area's layers and the
  // grid-line pool and subscribes to the scroll area's gestures.

  // ---- tuning (layout units of the picture area)

  float maxCellSize = 120.0f;
  float maxStartingCellSize = 40.0f;
  float minCellSizeForNumbers = 40.0f;
  float edgePadding = 25.0f;
  float grayscaleColorAlpha = 0.4f;
  float selectionColorAlpha = 0.15f;
  float incorrectColorAlpha = 0.3f;
  float gridLineWidth = 6.0f;
  Color gridLineColor = Color::Black();
  std::string numbersTextFont;
  int numbersTextFontSize = 65;
  int numbersTextLetterSpacing = 0;
  Color numbersTextColor = Color::Black();
  bool enableMagnifyingGlass = true;
  float magnifyingGlassYOffset = 100.0f;
  int bombCost = 1;
  int zoomCost = 1;
  int magicWandCost = 1;
  int bombRadius = 5;
  float textureAlpha = 0.5f;

  // ---- references set by the screen configuration

  PictureScrollArea* pictureScrollArea = nullptr;
  Node* pictureContainer = nullptr;
  // Parts of the screen with behaviour of their own; null until they exist,
  // and every call into them is skipped while null.
  PaletteStrip* colorPaletteList = nullptr;
  CellNumbers* cellNumbers = nullptr;
  PowerUps* powerUps = nullptr;
  LevelCompletion* levelCompletion = nullptr;
  Node* secretPica = nullptr;
  Node* completed = nullptr;
  Node* completed_dark = nullptr;
  Node* progress = nullptr;
  Node* text = nullptr;
  Node* shareButton = nullptr;
  // The click effect: templates for screens under 2000 pixels high and for
  // taller ones, and where the copies go.
  Node* mainobject = nullptr;
  Node* mainobject1 = nullptr;
  Node* viewPortForAnimation = nullptr;
  // The magnifier's frame and the two images of it that show the selected color.
  Node* magnifyingGlass = nullptr;
  Node* magnifyingGlassContainer = nullptr;
  Image* magnCenter = nullptr;
  Image* magnRound = nullptr;
  // The screen's one effects voice and the paint click.
  AudioPlayer* audioSource12 = nullptr;
  AudioClipPtr ClickOnPaint;

  // The theme's elements and image pairs.
  Image* background = nullptr;
  Image* colorpaletteList = nullptr;
  Image* upButton = nullptr;
  Image* upButton1 = nullptr;
  Image* upButton2 = nullptr;
  Image* upButton3 = nullptr;
  Image* downImage = nullptr;
  Image* downImage1 = nullptr;
  Image* downImage2 = nullptr;
  Image* paletteImage = nullptr;
  Image* wand_circle = nullptr;
  Image* bomb_circle = nullptr;
  Image* zoom_circle = nullptr;
  Image* secretPicture = nullptr;
  Image* secretBack = nullptr;
  std::shared_ptr<Sprite> back_light, back_dark;
  std::shared_ptr<Sprite> forLight, forDark;
  std::shared_ptr<Sprite> music_light, music_dark;
  std::shared_ptr<Sprite> progr_light, progr_dark;
  std::shared_ptr<Sprite> secret_light, secret_dark;

  // ---- runtime state of the picture area

  // [0] mask (may be null), [1] grayscale, [2] colored, [3 + i] selection of
  // color i, built when color i is first selected (SelectionTexture).
  std::vector<TexturePtr> gameTextures;
  // Colors whose selection overlay is built, the most recently selected last;
  // only the last kKeptSelectionOverlays are kept.
  std::vector<int> recentSelectionOverlays;
  static constexpr size_t kKeptSelectionOverlays = 4;
  Node* pictureContent = nullptr;  // "picture_content": size = content size, scale = fit scale
  Mask* pictureContentMask = nullptr;
  RawImage* pictureMaskImage = nullptr;
  RawImage* grayscaleImage = nullptr;
  RawImage* selectionImage = nullptr;
  RawImage* coloredImage = nullptr;
  AlphaGroup* gridLineContainer = nullptr;
  Node* gridLineTemplate = nullptr;
  std::shared_ptr<ObjectPool> gridLinePool;
  int selectedColorIndex = -1;
  PowerUp selectedPowerUp = PowerUp::None;
  bool completedLevel = false;
  bool isSecr = false;
  // Screen position of the last processed touch, where the click effect shows.
  Vec2 animposition;
  // True for the light look; every run starts light.
  bool theme = true;

  // ---- picture area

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
  void DeleteLevelProgress(PictureInformation& pictureInformation);
  void for_restart();
  PaletteStrip* GetPalette() const { return colorPaletteList; }
  TexturePtr MaskTexture() const { return GameTexture(0); }
  TexturePtr GrayscaleTexture() const { return GameTexture(1); }
  TexturePtr ColoredTexture() const { return GameTexture(2); }
  // The overlay of the selected color, built on first use.
  TexturePtr SelectionTexture();

  // ---- coloring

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

  // ---- theme

  void OnThemeButtonClick();

  // ==== Power-ups (game/game_controller_power_ups.cpp)
  //
  // The screen configuration sets the buttons and the sounds, then calls
  // SetupPowerUps() once, after SetupColoringScreen(): the buttons show their
  // costs and stocks, and the coloring screen's taps reach the power-ups and
  // the completion test below.

  PowerUpButton* bombPowerUpButton = nullptr;
  PowerUpButton* wandPowerUpButton = nullptr;
  PowerUpButton* zoomPowerUpButton = nullptr;
  AudioClipPtr Bomb;
  AudioClipPtr Wind;
  AudioClipPtr Search;
  bool bombselected = false;
  bool wandSelected = false;
  // The daily bonus: whether its popup may open now, and whether the bonus
  // on offer has been given (true until a bonus comes due).
  bool isShowRewardDailyPopup = true;
  bool isGetDailyBonus = true;
  // State of the zoom's pseudo-random choice of a cell.
  uint64_t zoomRandomState = 0x2545F4914F6CDD1Dull;

  void SetupPowerUps();
  void SetSelectedPowerUp(PowerUp powerUp);
  void OnBombSelected();
  void OnMagicWandSelected();
  void OnZoomSelected();
  void OnZoomUnselected();
  void OnZoomedSuperPower();
  // A tap on the non-blank cell (x, y) while a power-up is selected.
  void UsePowerUp(int x, int y);
  // The bomb: every cell of the disc of bombRadius around (x, y).
  void FillArea(int x, int y);
  // The wand: the 4-connected region of the tapped cell's number.
  void FillCluster(int x, int y);
  // traversedCells holds one flag per cell (index y * XCells + x).
  void FillCluster(int x, int y, int colorIndex, std::vector<uint8_t>& traversedCells);
  // The watcher of every fixed-rate tick: buttons only while the magnifier is
  // hidden, no power-up while it shows, toggles cleared when none is selected.
  void PowerUpsTick();
  void GetBombPrize(int bonus);
  void GetWandPrize(int bonus);
  void GetZoomhPrize(int bonus);
  // The daily bonus: ten of each power-up.
  void GetPrize();
  // Bound to controls that let the daily bonus popup open, or keep it shut
  // (while another popup or the tutorial holds the screen).
  void ReturnTrueSowRewardPopap() { isShowRewardDailyPopup = true; }
  void ReturnFalseSowRewardPopap() { isShowRewardDailyPopup = false; }

  // ==== Completion and replay (game/game_controller_completion.cpp)

  // The completion view and its parts, set by the screen configuration.
  Node* wellDone = nullptr;
  RawImage* ImageWellDone = nullptr;
  RawImage* imageForSharing = nullptr;
  Text* ProgresText = nullptr;
  Text* ProfileText = nullptr;
  Text* RandomText = nullptr;
  Node* issecretWellDone = nullptr;
  // Where the confetti of a finished picture goes, and the sound played.
  Node* levelCompletePopup = nullptr;
  AudioClipPtr WellDone;
  // The confetti burst copied under a popup (inactive; copies start it).
  Node* confettiTemplate = nullptr;
  // The prize popups that get confetti.
  Node* Bombpopup = nullptr;
  Node* Zoompopup = nullptr;
  Node* Windbpopup = nullptr;
  Node* FacebookPopup = nullptr;
  Node* GetRewardPopup = nullptr;
  Node* TutorialPopup = nullptr;
  // The app's store page, opened by the review prompt's "I like it!".
  std::string storePageUrl = AppLinks::kStorePage;
  // The achievements count every finished picture, and stop counting a
  // finished picture that is started over (before its progress goes). They
  // sit above the coloring screen, so the screen configuration hands these
  // in; unset, nothing is counted.
  std::function<void()> setIdAcievements;
  std::function<void()> restartPicture;

  std::vector<std::string> arrayText;
  int count = 0;
  bool isCompletedItem = false;
  bool progressplay = false;
  TexturePtr animTexture;

  void CheckCompleted();
  void SetInformationToWellDone();
  Routine PlayProgress();
  Routine ZoomOut();
  Routine WaitForReviewPopup();
  void ZmOut();
  void CompleteActiveLevel();
  void Play_Confetti_On_BombPopup();
  void Play_Confetti_On_ZoomPopup();
  void Play_Confetti_On_WindbPopup();
  void Play_Confetti_On_FacebookPopup();
  void Play_Confetti_On_GetRewardPopup();
  void Play_Confetti_On_TutorialPopup();
  // The 13 congratulation texts, the cycle starting over.
  void InitCongratulationTexts();
  // A copy of the confetti template under parent; it bursts at once.
  void PlayConfetti(Node* parent);

  // ==== Palette strip, cell numbers, magnifier and top-menu fading
  // (game/game_controller_magnifier.cpp, game/game_controller_up_menu.cpp)

  // The numbers layer of the picture and the magnifier's own layers.
  ColorNumbersText* colorNumbersText = nullptr;
  Node* magnifyingPictureContent = nullptr;
  Mask* magnifyingPictureMask = nullptr;
  RawImage* magnifyingPictureMaskImage = nullptr;
  RawImage* magnifyingSelectionImage = nullptr;
  RawImage* magnifyingColoredImage = nullptr;
  ColorNumbersText* magnifyingColorNumbersText = nullptr;
  Node* magnifyingGlassGridLineContainer = nullptr;
  // The grid lines the magnifier took from the pool, reused by index.
  std::vector<Node*> magnifyingGlassGridLines;
  // The magnifier's frame, tinted by the theme when the glass is shown.
  Image* magnifyingGlassFrame = nullptr;
  // Set when the palette's snap chose a color; the tutorial reads it.
  bool onColorSelectedTutorial = false;

  // What the coloring screen calls on the numbers and the magnifier (a
  // component on this node, whose fixed tick also runs gameUpMenuBehavior);
  // the screen configuration sets cellNumbers to it before SetupColoringScreen.
  CellNumbers* NumbersAndMagnifier();
  ColorNumbersText* CreateColorNumbersText(Node* parent);
  // The numbers of the visible cells, and the fade of numbers and grid lines.
  void UpdateNumbers();
  void UpdateNumbers(ColorNumbersText* numbersText, int startX, int startY, int endX, int endY);
  void CreateMagnifyingGlass();
  void SetupMagnifyingGlass(float contentWidth, float contentHeight);
  void UpdateMagnifyingGlass(Vec2 screenPosition);
  void UpdateMagnifyingGlassGridLines(int startX, int startY, int endX, int endY);
  void SetupMagnifyingGlassGridLine(float pos, bool vertical, int grindLineIndex);
  // Fades the top menu and the secret overlay with the zoom; every fixed tick.
  void gameUpMenuBehavior();
  // ==== end of the palette, numbers and magnifier block

  // ==== Music, sharing the app and the no-connection panel
  // (game/game_controller_services.cpp)

  // The music popup and its sliding container, and where the container
  // rests (its horizontal anchored position), set by the screen configuration.
  Node* musicPopup = nullptr;
  Node* musicPopupContainer = nullptr;
  float musicPopupContainerPosition = 0.0f;
  // The coloring flow's no-connection panel.
  Node* netConnectionPanel12 = nullptr;

  void OpenMusicPopup();
  // Bound to the recommend-app button: the share sheet with the recommendation.
  void ShareAppButton();
  static std::string RecommendationText(const std::string& storePage);
  void EnabledPanelNetConnection();
  void DisabledPanelNetConnection();

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  Prefs* prefs() const;
  double Now() const;
  // Moves an unreadable saved game aside (or copies its text there) so the
  // next save cannot replace it.
  void SetBrokenSaveAside(const std::string& why, const std::string* text);
  std::string BrokenSavePath() const;
  // Keeps a copy of a saved game some of whose records could not be read.
  void KeepCopyOfSave(const std::string& text);
  PictureInformation* Keep(std::unique_ptr<PictureInformation> picture);

  // The coloring screen's helpers.
  TexturePtr GameTexture(size_t index) const {
    return index < gameTextures.size() ? gameTextures[index] : nullptr;
  }
  Routine zoomIfSecret();
  // Leaves no power-up selected and tells the power-up buttons.
  void DeselectPowerUp();
  bool SoundOn() const;
  void VibrateIfOn();

  std::vector<CategoryInfo> categoryInfos;
  std::filesystem::path dataFolder_;
  LocalDateTime firstDailyDate_;
  // Owns every picture for the life of the controller; the lists point here.
  std::vector<std::shared_ptr<PictureInformation>> pictures_;
  bool dirty_ = false;
  double lastSaveTime_ = 0.0;
};

}  // namespace tinto
