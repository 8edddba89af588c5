// The first-run tutorial: one fixed picture (the catalog's tutorial line)
// walked through in twelve overlay steps. Open it from the first DAILY
// tile, pinch all the way in, pick a color, paint, try the magic wand and
// the bomb until the picture is finished, then visit the profile and collect
// the tutorial prize (3 bombs, 3 search zooms, 3 magic wands) from the
// achievements.
//
// The overlays (one node per step, a screen blocker, a hand) are built by the
// screen configuration; this class only switches them, watches the coloring
// progress on every fixed tick and gives the small power-up gifts on the
// way. A step's overlay button sits on the real control it covers and presses
// it, so the player's tap does what it always does and moves the tutorial on.
//
// What it needs of the screens above it (open a picture, switch menu
// screens, the first tile's place) comes in as callbacks.
//
// The run lives in three preference keys: "Tutorial" 1 once skipped,
// "TutorialPrize" 1 once the prize was collected (the tutorial is over), and
// "StartTutorial" 2 while a run is under way, 1 after it. A run cut short by
// quitting the game wrote neither end key and starts again from step 1, on
// the cells the picture had before that run ("TutorialCellsBefore" counts
// them): the ones the run colored itself are uncolored.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/vec.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/routine.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class AchievementsController;
class CategoryInfo;
class GameController;
class PictureInformation;
class PopupController;
class Prefs;
class RawImage;

class Tutorial : public SingletonComponent<Tutorial>, public Wired {
 public:
  static constexpr int kSteps = 12;
  // Watcher thresholds, in percent of the picture's cells.
  static constexpr double kFingerHidesAt = 0.8;
  static constexpr double kWandStepAt = 2.4;
  static constexpr double kZoomToReach = 3.0;
  // Gifts along the way and the prize at the end.
  static constexpr int kTopUp = 3;
  static constexpr int kPrize = 3;
  static constexpr int kBigBombRadius = 50;
  static constexpr double kWellDoneSeconds = 4.0;
  static constexpr double kPlaceFirstTileSeconds = 3.1;
  static constexpr double kPlaceAchievementSeconds = 3.0;
  static constexpr const char* kPopupId = "tutorial_popup";

  // ---- overlays, set by the screen configuration

  Node* tutorial = nullptr;  // the root of every step's overlay
  // step n is steps[n - 1].
  std::array<Node*, kSteps> steps{};
  Node* blockScreen = nullptr;  // takes every tap while the picture shows itself
  Node* PaintHandStep4 = nullptr;  // the hand that paints in step 4
  Node* achievement = nullptr;  // the hand over the first achievements row

  // Overlay buttons moved onto the controls they cover, and those controls.
  Node* buttonStep1 = nullptr;  // over the first DAILY tile
  RawImage* imageInButtonStep1 = nullptr;
  Node* morePicturesButton = nullptr;
  Node* magicWandButton = nullptr;
  Node* magicWandButtonOnGameScreen = nullptr;
  Node* bombButton = nullptr;
  Node* bombButtonOnGameScreen = nullptr;
  Node* profileButton = nullptr;
  Node* profileButtonBottomNavigation = nullptr;
  Node* libraryButton = nullptr;
  Node* libraryButtonBottomNavigation = nullptr;
  // Over the first row of the achievements list (the tutorial's own row).
  Node* achievementsButton = nullptr;
  // On the tutorial popup: the prize button and the second button it hides.
  Node* buttonOnPopupGetPrize = nullptr;
  Node* secondButtonOnPopup = nullptr;

  // The zoomed content of the coloring screen.
  Node* scrollContentInGameScreen = nullptr;

  // The category whose first picture file is the tutorial picture.
  const CategoryInfo* categoryInfo = nullptr;

  // ---- what the screens above hand in

  GameController* gameController = nullptr;
  AchievementsController* achievements = nullptr;
  PopupController* popups = nullptr;
  // Where the first tile of the category list is (world position).
  std::function<Vec2()> firstPictureInCategories;
  // Opens a picture on the coloring screen (the menus' StartLevel).
  std::function<void(PictureInformation&)> startLevel;
  // Switches the menu screens that hold the achievements list on and
  // rebuilds the list, so its first row is where the hand goes.
  std::function<void()> prepareAchievementsList;
  // The first row of the achievements list, or null while there is none.
  std::function<Node*()> firstAchievementsRow;
  // The player's way out of the finished picture (the more-pictures control),
  // and what makes way for it when its step shows.
  std::function<void()> morePictures;
  std::function<void()> clearCompletionView;
  // Back on the categories screen with the library tab lit, the list at its top.
  std::function<void()> changeScreenToCategories;
  // Puts step 3's hand on a swatch other than the selected one, so that the
  // tap it shows picks a color.
  std::function<void()> pointAtAnotherColor;

  // ---- state

  PictureInformation* pictureToStartLevel = nullptr;
  bool runStep2 = false;
  bool runStep3 = false;
  bool runStep4Hand = false;
  bool runStep4 = false;
  bool runStep6 = false;
  bool runStep8 = false;
  bool runStep12 = false;
  bool tutorialLevel = false;
  bool cancelColorPictureWhenZoom = false;
  // The counts before they were topped up, and which were.
  int bomb = 0;
  int wand = 0;
  int zoom = 0;
  bool bombBool = false;
  bool wandBool = false;
  bool zoomBool = false;
  double progressPicture = 0.0;
  double screenRatio = 0.0;
  float positionXAchievement = 1.115f;
  float positionYAchievement = 0.2f;

  // ---- operations

  // Starts the run afresh.
  void StartTutorial();
  // The unfinished tutorial row's tap: the run starts again on the
  // categories screen. Cells the player colored on the tutorial picture
  // stay; a tutorial picture the player finished is started over only once
  // askToStartOver has had a yes (it is then taken off the counts first).
  void StartFromRow();
  // Asks whether the player's finished picture may be started over, and
  // calls yes on a yes; set by the screen configuration. Unset, the row
  // leaves a finished tutorial picture alone and starts nothing.
  std::function<void(PictureInformation& picture, std::function<void()> yes)> askToStartOver;
  // The reset: back to step 1 with every overlay hidden, gifts taken back,
  // the tutorial picture's progress cleared.
  void SkipTutorial();
  void TakeBackPowerUps();
  void TopUpPowerUps();
  void GetPrize();
  void ChangeScreenTutorial();

  // Bound to the overlay controls.
  void ButtonStep1();
  void MagicWandButton();
  void BombButton();
  void MorePictureButton();
  void ProfileButton();
  void AchievementsButton();
  void GetPrizeAndCloseTutorialPopup();
  void LibraryButton();
  // The Skip control: the reset, then the run ends for good.
  void OnSkip();

  // The tutorial picture's progress in percent.
  double Progress() const;
  // The step whose overlay shows (1 ... 12), 0 when none does; the popup
  // between steps 11 and 12 reads as 0.
  int ShownStep() const;
  // The one line of text each step shows.
  // The step's hint, worded for a mouse when mouse is set.
  static const char* StepText(int step, bool mouse = false);

  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  Prefs* prefs() const;
  Node* Step(int n) const;
  // Whether a paint drag is under way on the coloring screen.
  bool PaintDragUnderWay() const;
  void PlaceAchievementHand();
  void ShowStep(int step);
  void HideStep(int step);
  // Puts an overlay button's center on the center of the control it covers.
  static void PlaceOnto(Node* overlay, Node* control);
  static void PressControl(Node* control);
  void LoadTutorialPicture();
  // StartTutorial; keepCells leaves the tutorial picture's cells as they are.
  void StartRun(bool keepCells);
  // A run cut short by quitting: uncolors the cells it colored itself (those
  // after the mark its start left). False when no run left a mark.
  bool RollBackCutShortRun();
  void ApplyScreenRatio();
  Routine PlaceFirstTile();
  void PlaceFirstTileButton();
  Routine PlaceAchievementPointer();
  Routine WellDone();

  RoutineHandle wellDone_;
  // Set for a run that began on cells it did not color: its reset leaves them.
  bool keepPlayersCells_ = false;
  // The radius the bomb has outside the tutorial.
  int gameBombRadius_ = 0;
  // Where the prize button sat before the popup first raised it.
  float prizeButtonY_ = 0.0f;
  bool prizeButtonYKnown_ = false;
};

}  // namespace tinto
