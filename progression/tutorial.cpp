// The first-run tutorial; see tutorial.h.
#include "progression/tutorial.h"

#include <cmath>

#include "game/coloring_screen_parts.h"
#include "game/game_controller.h"
#include "model/category_info.h"
#include "model/pref_keys.h"
#include "model/texture_controller.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "popups/popup_controller.h"
#include "progression/achievements_controller.h"
#include "progression/prize_confetti.h"
#include "progression/tutorial_overlay.h"

namespace tinto {

namespace {

constexpr int kRunning = 2;
constexpr int kEnded = 1;
// How far the popup's prize button rises, as a share of its height above the center.
constexpr float kPrizeButtonRise = 0.4f;
constexpr float kPictureAlpha = 0.5f;

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

Prefs* Tutorial::prefs() const { return host() ? host()->prefs : nullptr; }

const char* Tutorial::StepText(int step, bool mouse) {
  if (mouse) {
    switch (step) {
      case 1: return "Click the picture";
      case 2: return "Turn the mouse wheel to zoom in";
      case 6: return "Click a number to fill its area";
      case 8: return "Click the picture to finish it";
      default: break;
    }
  }
  switch (step) {
    case 1: return "Tap the picture";
    case 2: return "Pinch to zoom in";
    case 3: return "Pick a color";
    case 4: return "Hold and drag to paint";
    case 5: return "Try the magic wand";
    case 6: return "Tap a number to fill its area";
    case 7: return "Try the bomb";
    case 8: return "Tap the picture to finish it";
    case 9: return "Well done! More pictures";
    case 10: return "Open your profile";
    case 11: return "Collect your prize";
    case 12: return "Back to the library";
    default: return "";
  }
}

std::vector<std::string> Tutorial::Validate() const {
  WiringCheck check("Tutorial");
  check.Required("tutorial", tutorial);
  for (Node* step : steps) check.Required("step", step);
  check.Required("blockScreen", blockScreen);
  check.Required("PaintHandStep4", PaintHandStep4);
  check.Required("buttonStep1", buttonStep1);
  check.Required("magicWandButton", magicWandButton);
  check.Required("magicWandButtonOnGameScreen", magicWandButtonOnGameScreen);
  check.Required("bombButton", bombButton);
  check.Required("bombButtonOnGameScreen", bombButtonOnGameScreen);
  check.Required("profileButton", profileButton);
  check.Required("profileButtonBottomNavigation", profileButtonBottomNavigation);
  check.Required("libraryButton", libraryButton);
  check.Required("libraryButtonBottomNavigation", libraryButtonBottomNavigation);
  check.Required("scrollContentInGameScreen", scrollContentInGameScreen);
  check.Required("gameController", gameController);
  check.Optional("achievement", achievement);
  check.Optional("imageInButtonStep1", imageInButtonStep1);
  check.Optional("morePicturesButton", morePicturesButton);
  check.Optional("achievementsButton", achievementsButton);
  check.Optional("buttonOnPopupGetPrize", buttonOnPopupGetPrize);
  check.Optional("secondButtonOnPopup", secondButtonOnPopup);
  check.Optional("categoryInfo", categoryInfo);
  check.Optional("achievements", achievements);
  check.Optional("popups", popups);
  check.Optional("startLevel", startLevel);
  check.Optional("firstPictureInCategories", firstPictureInCategories);
  check.Optional("changeScreenToCategories", changeScreenToCategories);
  return check.missing();
}

void Tutorial::Awake() {
  if (Prefs* store = prefs()) {
    if (!store->HasKey(PrefKeys::Tutorial)) store->SetInt(PrefKeys::Tutorial, 0);
    if (!store->HasKey(PrefKeys::TutorialPrize)) store->SetInt(PrefKeys::TutorialPrize, 0);
  }
}

void Tutorial::Start() {
  Validate();
  Awake();  // the store may have been wiped since the component was made
  if (gameController) gameBombRadius_ = gameController->powerUps().BombRadius();
  // Loaded before anything else: what a run does depends on the cells the
  // picture has already.
  LoadTutorialPicture();
  Prefs* store = prefs();
  const bool over = store && (store->GetInt(PrefKeys::Tutorial) == 1 ||
                              store->GetInt(PrefKeys::TutorialPrize) != 0);
  // A picture opened straight on the coloring screen (a launch with a
  // picture to open) keeps the screen; the run waits for the next start.
  const bool pictureOpen = gameController && gameController->State().ActivePictureInfo;
  // A run that starts by itself never wipes cells it did not color: those of
  // a run cut short stay (the walk starts at step 1 on them), and so do the
  // player's own (a preferences store lost beside a kept saved game). A
  // picture the tutorial finished before it was cut short starts afresh; one
  // the player finished has nothing left to walk through.
  const bool cutShort = store && store->GetInt(PrefKeys::StartTutorial) == kRunning;
  // The cells a run cut short colored itself go; the player's own stay.
  const bool rolledBack = cutShort && !over && !pictureOpen && RollBackCutShortRun();
  const bool finished = pictureToStartLevel && pictureToStartLevel->Completed();
  if (over || !pictureToStartLevel || pictureOpen || (finished && (!cutShort || rolledBack))) {
    SetActive(Step(1), false);
    SetActive(tutorial, false);
    if (!over && !pictureToStartLevel) Log::Info("Tutorial: no tutorial picture in the catalog; no tutorial");
    if (!over && finished && !cutShort) Log::Info("Tutorial: the tutorial picture is finished already; no tutorial");
  } else {
    StartRun(/*keepCells=*/!finished && pictureToStartLevel->HasProgress());
  }
  positionYAchievement = 0.2f;
  positionXAchievement = 1.115f;
  const Vec2 canvas = world() ? world()->root()->rect.size() : Vec2{};
  screenRatio = canvas.x > 0.0f ? double(canvas.y) / double(canvas.x) : 0.0;
  if (imageInButtonStep1 && pictureToStartLevel) {
    imageInButtonStep1->texture =
        TextureController::GenerateGrayscaleTexture(*pictureToStartLevel, kPictureAlpha, false);
  }
  StartRoutine(PlaceFirstTile());
  ApplyScreenRatio();
  StartRoutine(PlaceAchievementPointer());
}

Node* Tutorial::Step(int n) const {
  return n >= 1 && n <= kSteps ? steps[size_t(n - 1)] : nullptr;
}

void Tutorial::LoadTutorialPicture() {
  pictureToStartLevel = nullptr;
  if (!categoryInfo || categoryInfo->pictureFiles.empty() || !gameController) return;
  // The tutorial picture is the catalog's own, so its progress is saved and
  // shown like any other picture's.
  const std::string id = PictureInformation(&categoryInfo->pictureFiles.front()).Id();
  for (PictureInformation* picture : gameController->State().PictureInfos) {
    if (picture->Id() == id) pictureToStartLevel = picture;
  }
  if (!pictureToStartLevel) {
    Log::Warning("Tutorial: the tutorial picture '", id, "' is not a picture of the catalog");
  } else if (!pictureToStartLevel->LoadPictureFile()) {
    Log::Warning("Tutorial: the tutorial picture '", id, "' cannot be read");
    pictureToStartLevel = nullptr;
  }
}

void Tutorial::ApplyScreenRatio() {
  auto scale = [](Node* node, float s) {
    if (node) node->localScale = {s, s, node->localScale.z};
  };
  if (screenRatio >= 1.9 && screenRatio <= 2.1) {
    scale(morePicturesButton, 0.8f);
    scale(achievement, 0.71f);
    positionYAchievement = 0.175f;
    positionXAchievement = 1.09f;
  } else if (screenRatio > 1.3 && screenRatio < 1.39) {
    scale(buttonStep1, 0.85f);
    scale(achievement, 0.67f);
    positionYAchievement = 0.16f;
    positionXAchievement = 1.128f;
  }
}

Routine Tutorial::PlaceFirstTile() {
  co_await Seconds(kPlaceFirstTileSeconds);
  PlaceFirstTileButton();
}

// Until the list has laid its first tile out, the button keeps the place
// the screen configuration gave it.
void Tutorial::PlaceFirstTileButton() {
  const Vec2 tile = firstPictureInCategories ? firstPictureInCategories() : Vec2{};
  if (buttonStep1 && (tile.x != 0.0f || tile.y != 0.0f)) TutorialFollow::PlaceAt(buttonStep1, tile);
}

Routine Tutorial::PlaceAchievementPointer() {
  co_await Seconds(kPlaceAchievementSeconds);
  if (prepareAchievementsList) prepareAchievementsList();
  PlaceAchievementHand();
}

// The row's place is measured on the row itself: the hand rests right of its
// middle and a little above it, by the tuned shares of the row's size.
void Tutorial::PlaceAchievementHand() {
  Node* row = firstAchievementsRow ? firstAchievementsRow() : nullptr;
  if (!row) return;
  if (achievementsButton) TutorialFollow::Follow(achievementsButton, row);
  if (achievement) {
    const Vec2 size = row->rect.size();
    TutorialFollow::Follow(achievement, row,
                           {size.x * (positionXAchievement - 1.0f) * 2.0f,
                            size.y * positionYAchievement});
  }
}

void Tutorial::ShowStep(int step) {
  SetActive(Step(step - 1), false);
  SetActive(Step(step), true);
}

void Tutorial::HideStep(int step) { SetActive(Step(step), false); }

void Tutorial::PlaceOnto(Node* overlay, Node* control) {
  if (overlay && control) TutorialFollow::Follow(overlay, control);
}

void Tutorial::PressControl(Node* control) {
  if (Button* button = control ? control->GetComponent<Button>() : nullptr) button->Press();
}

int Tutorial::ShownStep() const {
  if (!tutorial || !tutorial->activeSelf()) return 0;
  for (int n = 1; n <= kSteps; ++n) {
    if (Step(n) && Step(n)->activeSelf()) return n;
  }
  return 0;
}

bool Tutorial::PaintDragUnderWay() const {
  return gameController && gameController->DragUnderWay();
}

double Tutorial::Progress() const {
  // Reckoned exactly as the coloring screen's drag end stores it, so a
  // stored mark and the progress it was taken from compare equal.
  return pictureToStartLevel ? double(pictureToStartLevel->ProgressPercentage() * 100.0f) : 0.0;
}

// ---- start, reset, gifts

void Tutorial::StartTutorial() { StartRun(/*keepCells=*/false); }

void Tutorial::StartFromRow() {
  PictureInformation* picture = pictureToStartLevel;
  Prefs* store = prefs();
  // A picture the tutorial finished itself holds nothing of the player's.
  const bool finishedByPlayer =
      picture && picture->Completed() &&
      !(store && store->GetString(PrefKeys::UncountedPicture) == picture->Id());
  if (!finishedByPlayer) {
    const bool playersCells = picture && !picture->Completed() && picture->HasProgress();
    StartRun(/*keepCells=*/playersCells);
    ChangeScreenTutorial();
    return;
  }
  if (!askToStartOver) {
    Log::Info("Tutorial: the tutorial picture is finished; nothing asks whether to start it over");
    return;
  }
  NodeRef self(node());
  askToStartOver(*picture, [this, self, picture] {
    if (!self.get() || pictureToStartLevel != picture) return;
    if (gameController) gameController->DeleteLevelProgress(*picture);
    StartRun(/*keepCells=*/false);
    ChangeScreenTutorial();
  });
}

void Tutorial::StartRun(bool keepCells) {
  keepPlayersCells_ = keepCells;
  if (Prefs* store = prefs()) store->SetInt(PrefKeys::StartTutorial, kRunning);
  PlaceFirstTileButton();
  SkipTutorial();
  // What this run colors comes after the cells the picture has now.
  if (Prefs* store = prefs(); store && pictureToStartLevel) {
    const CellGrid* started = pictureToStartLevel->ProgressIfStarted();
    store->SetInt(PrefKeys::TutorialCellsBefore,
                  started ? int(pictureToStartLevel->PlayerProgress().size()) : 0);
  }
  TopUpPowerUps();
  SetActive(tutorial, true);
  tutorialLevel = true;
  // The daily bonus waits while the tutorial holds the screen.
  if (gameController) gameController->powerUps().AllowDailyBonusPopup(false);
}

bool Tutorial::RollBackCutShortRun() {
  Prefs* store = prefs();
  if (!store || !pictureToStartLevel || !store->HasKey(PrefKeys::TutorialCellsBefore)) return false;
  const int before = store->GetInt(PrefKeys::TutorialCellsBefore);
  if (before < 0) return false;
  if (pictureToStartLevel->ClearCellsAfter(size_t(before)) > 0 && gameController) {
    gameController->State().MarkDirty();
  }
  return true;
}

void Tutorial::SkipTutorial() {
  SetActive(Step(1), true);
  for (int n = 2; n <= kSteps; ++n) SetActive(Step(n), false);
  SetActive(tutorial, false);
  SetActive(blockScreen, false);
  SetActive(PaintHandStep4, false);
  if (wellDone_) StopRoutine(wellDone_);
  wellDone_ = {};
  // No watcher of an abandoned run may fire later, and taps color again.
  runStep2 = runStep3 = runStep4Hand = runStep4 = runStep6 = runStep8 = runStep12 = false;
  cancelColorPictureWhenZoom = false;
  if (popups) {
    if (Popup* popup = popups->GetPopupById(kPopupId); popup && popup->isShowing) popup->Hide(true);
  }
  if (gameController) gameController->powerUps().SetBombRadius(gameBombRadius_);
  TakeBackPowerUps();
  if (pictureToStartLevel && gameController && !keepPlayersCells_) {
    gameController->DeleteLevelProgress(*pictureToStartLevel);
  }
  tutorialLevel = false;
  if (gameController) gameController->powerUps().AllowDailyBonusPopup(true);
}

void Tutorial::TakeBackPowerUps() {
  GameController* gc = gameController;
  if (!gc) return;
  if (bombBool) {
    gc->powerUps().AddPrize(PowerUp::Bomb, bomb - gc->powerUps().Stock(PowerUp::Bomb));
    bombBool = false;
  }
  if (wandBool) {
    gc->powerUps().AddPrize(PowerUp::Wand, wand - gc->powerUps().Stock(PowerUp::Wand));
    wandBool = false;
  }
  if (zoomBool) {
    gc->powerUps().AddPrize(PowerUp::Zoom, zoom - gc->powerUps().Stock(PowerUp::Zoom));
    zoomBool = false;
  }
}

void Tutorial::TopUpPowerUps() {
  GameController* gc = gameController;
  if (!gc) return;
  if (gc->powerUps().Stock(PowerUp::Bomb) <= 1) {
    bomb = gc->powerUps().Stock(PowerUp::Bomb);
    gc->powerUps().AddPrize(PowerUp::Bomb, kTopUp);
    bombBool = true;
  }
  if (gc->powerUps().Stock(PowerUp::Wand) <= 1) {
    wand = gc->powerUps().Stock(PowerUp::Wand);
    gc->powerUps().AddPrize(PowerUp::Wand, kTopUp);
    wandBool = true;
  }
  if (gc->powerUps().Stock(PowerUp::Zoom) <= 1) {
    zoom = gc->powerUps().Stock(PowerUp::Zoom);
    gc->powerUps().AddPrize(PowerUp::Zoom, kTopUp);
    zoomBool = true;
  }
}

void Tutorial::GetPrize() {
  runStep12 = true;
  if (GameController* gc = gameController) {
    gc->powerUps().AddPrize(PowerUp::Bomb, kPrize);
    gc->powerUps().AddPrize(PowerUp::Zoom, kPrize);
    gc->powerUps().AddPrize(PowerUp::Wand, kPrize);
  }
  if (Prefs* store = prefs()) store->SetInt(PrefKeys::TutorialPrize, 1);
  if (achievements && achievements->UpdateAchievementsItemList) achievements->UpdateAchievementsItemList();
}

void Tutorial::OnSkip() {
  SkipTutorial();
  if (Prefs* store = prefs()) {
    store->SetInt(PrefKeys::StartTutorial, kEnded);
    store->SetInt(PrefKeys::Tutorial, 1);
  }
  ChangeScreenTutorial();
}

void Tutorial::ChangeScreenTutorial() {
  if (changeScreenToCategories) changeScreenToCategories();
}

// ---- the steps' controls

void Tutorial::ButtonStep1() {
  if (!pictureToStartLevel || !gameController) return;
  ShowStep(2);
  if (startLevel) startLevel(*pictureToStartLevel);
  else gameController->StartLevel(*pictureToStartLevel);
  if (PaletteStrip* palette = gameController->GetPalette()) palette->SetColorSelected(0);
  cancelColorPictureWhenZoom = true;
  runStep2 = true;
}

void Tutorial::MagicWandButton() {
  ShowStep(6);
  PressControl(magicWandButtonOnGameScreen);
  // The wand step counts from here: a last painting tap that landed after
  // the wand's overlay came up is no wand fill.
  progressPicture = Progress();
  runStep6 = true;
}

void Tutorial::BombButton() {
  ShowStep(8);
  PressControl(bombButtonOnGameScreen);
  runStep8 = true;
}

void Tutorial::MorePictureButton() {
  HideStep(9);
  if (morePictures) morePictures();
  Prefs* store = prefs();
  if (!store || store->GetInt(PrefKeys::TutorialPrize) == 0) {
    PlaceOnto(profileButton, profileButtonBottomNavigation);
    ShowStep(10);
    if (achievements) achievements->OffNotification();
  }
}

void Tutorial::ProfileButton() {
  ShowStep(11);
  PressControl(profileButtonBottomNavigation);
  // The list has been rebuilt and the profile slides in: the hand follows
  // the first row wherever it ends up.
  PlaceAchievementHand();
}

void Tutorial::AchievementsButton() {
  HideStep(11);
  if (popups) popups->Show(kPopupId);
  const PrizeConfetti* confetti = PrizeConfetti::Instance(world());
  if (Popup* popup = popups ? popups->GetPopupById(kPopupId) : nullptr; popup && confetti) {
    confetti->Burst(popup->node());
  }
  if (buttonOnPopupGetPrize) {
    if (!prizeButtonYKnown_) {
      prizeButtonY_ = buttonOnPopupGetPrize->rect.anchoredPosition.y;
      prizeButtonYKnown_ = true;
    }
    buttonOnPopupGetPrize->rect.anchoredPosition.y = prizeButtonY_ + std::abs(prizeButtonY_) * kPrizeButtonRise;
  }
  SetActive(secondButtonOnPopup, false);
}

void Tutorial::GetPrizeAndCloseTutorialPopup() {
  if (popups) {
    if (Popup* popup = popups->GetPopupById(kPopupId)) popup->Hide(false);
  }
  PlaceOnto(libraryButton, libraryButtonBottomNavigation);
  ShowStep(12);
  GetPrize();
}

void Tutorial::LibraryButton() {
  if (Prefs* store = prefs()) store->SetInt(PrefKeys::StartTutorial, kEnded);
  HideStep(12);
  runStep12 = false;
  SetActive(tutorial, false);
  tutorialLevel = false;
  if (gameController) gameController->powerUps().AllowDailyBonusPopup(true);
  PressControl(libraryButtonBottomNavigation);
}

// ---- the watchers

void Tutorial::FixedUpdate() {
  GameController* gc = gameController;
  if (!gc) return;
  if (runStep2 && scrollContentInGameScreen &&
      scrollContentInGameScreen->localScale.x == float(kZoomToReach)) {
    runStep2 = false;
    ShowStep(3);
    if (pointAtAnotherColor) pointAtAnotherColor();
    cancelColorPictureWhenZoom = false;
    gc->SetColorChosenBySnap(false);
    runStep3 = true;
  }
  if (runStep3 && gc->ColorChosenBySnap()) {
    runStep3 = false;
    gc->powerUps().AddPrize(PowerUp::Zoom, 1);
    ShowStep(4);
    SetActive(PaintHandStep4, true);
    gc->powerUps().FlyToUncoloredCell();
    runStep4Hand = true;
  }
  if (runStep4Hand && Progress() > kFingerHidesAt) {
    runStep4Hand = false;
    SetActive(PaintHandStep4, false);
    runStep4 = true;
  }
  if (runStep4 && Progress() > kWandStepAt) {
    runStep4 = false;
    PlaceOnto(magicWandButton, magicWandButtonOnGameScreen);
    ShowStep(5);
    progressPicture = Progress();
  }
  // A drag's cells are counted once it ends (its end stores the progress),
  // so only a gain no drag brought moves the run on: a wand fill.
  if (runStep6 && !PaintDragUnderWay() && Progress() > progressPicture) {
    runStep6 = false;
    gc->powerUps().AddPrize(PowerUp::Wand, 1);
    PlaceOnto(bombButton, bombButtonOnGameScreen);
    ShowStep(7);
    gc->powerUps().SetBombRadius(kBigBombRadius);
  }
  if (runStep8 && Progress() == 100.0) {
    runStep8 = false;
    gc->powerUps().AddPrize(PowerUp::Bomb, 1);
    gc->powerUps().SetBombRadius(gameBombRadius_);
    wellDone_ = StartRoutine(WellDone());
  }
}

Routine Tutorial::WellDone() {
  // The tutorial picture does not count toward the achievements: neither the
  // count of all pictures nor its category's, and the list shows it so.
  if (achievements && gameController && gameController->State().ActivePictureInfo == pictureToStartLevel) {
    achievements->LeaveActivePictureUncounted();
  } else if (Prefs* store = prefs()) {
    store->SetInt(PrefKeys::IMAGES, store->GetInt(PrefKeys::IMAGES) - 1);
  }
  TakeBackPowerUps();
  HideStep(8);
  SetActive(blockScreen, true);
  co_await Seconds(kWellDoneSeconds);
  SetActive(blockScreen, false);
  if (clearCompletionView) clearCompletionView();
  ShowStep(9);
  wellDone_ = {};
}

}  // namespace tinto
