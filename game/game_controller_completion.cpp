// Completion and replay on the coloring screen. After every coloring action
// the open picture is tested; a finished one is counted, celebrated (sound,
// confetti, the next congratulation text), zoomed out, and the level-complete
// popup follows. The completion view replays the coloring cell by cell from
// the picture's record. The 1st, 5th and 12th finished picture ask for a
// store review, unless the player declined it once.
//
// A finished picture is celebrated once: the test acts on the moment the
// last cell is colored, and a finished picture stays finished (taps on it,
// a finger resting on it, a reopening) until the next picture is set up.
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "game/color_numbers_text.h"
#include "game/coloring_screen_parts.h"
#include "game/confetti.h"
#include "game/fill_batch.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "model/pref_keys.h"
#include "model/texture_controller.h"
#include "model/texture_utilities.h"
#include "platform/audio/audio_player.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/store/prefs.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "popups/popup_controller.h"

namespace tinto {

namespace {

constexpr int kTutorialRunning = 2;
constexpr int kReviewDeclined = 2;
constexpr double kReviewDelaySeconds = 5.0;
constexpr double kPopupDelaySeconds = 1.0;
// A long record replays faster; a wait still ends one frame later at the
// earliest, so at most one record is painted per frame.
constexpr size_t kFastReplayRecords = 200;
constexpr double kReplayDelay = 0.01;
constexpr double kFastReplayDelay = 0.001;

constexpr const char* kLevelCompletePopup = "level_complete_popup";
constexpr const char* kReviewTitle = "Do you like Tinto?";
constexpr const char* kReviewMessage = "Give it 5 stars!";

bool AsksForReview(int finishedPictures) {
  return finishedPictures == 1 || finishedPictures == 5 || finishedPictures == 12;
}

}  // namespace

void GameController::InitCongratulationTexts() {
  arrayText = {"Amazing!",    "Perfect!",     "Fabulous!",   "Wow!",       "Don\u2019t stop!",
               "Success!",    "Good!",        "So cool!",    "So talented!", "Incredible!",
               "Good work!",  "Excellent!",   "You did it!"};
  count = 0;
}

void GameController::CheckCompleted() {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture || completedLevel || !picture->IsLevelComplete()) return;
  Prefs* store = prefs();

  if (store && store->GetInt(PrefKeys::StartTutorial) != kTutorialRunning) {
    if (countDonePictures < std::numeric_limits<int>::max()) ++countDonePictures;
    store->SetInt(PrefKeys::CountDonePictures, countDonePictures);
    if (AsksForReview(countDonePictures) &&
        store->GetInt(PrefKeys::PlayerWantReview) != kReviewDeclined) {
      StartRoutine(WaitForReviewPopup());
      Log::Debug("ReviewPopup");
    }
  }
  picture->isSecret = false;
  isSecretOpen = false;
  HideSecretOverlay();
  numbers_.HideMagnifier();
  completedLevel = true;
  numbers_.HideNumbers();
  picture->SetCompleted(true);
  ShowFinishedMark();
  if (SoundOn() && screenRefs.effectsVoice && completionRefs.WellDone)
    screenRefs.effectsVoice->PlayClip(completionRefs.WellDone);
  SetInformationToWellDone();
  if (progressionRefs.SetAchievementIds) progressionRefs.SetAchievementIds();
  PlayConfetti(completionRefs.levelCompletePopup);
  StartRoutine(ZoomOut());
  // The finished picture is written at once, not at the next pause.
  NotePictureFinished();
}

void GameController::ShowFinishedMark() {
  if (screenRefs.completed) screenRefs.completed->SetActive(theme);
  if (screenRefs.completed_dark) screenRefs.completed_dark->SetActive(!theme);
  if (screenRefs.progress) screenRefs.progress->SetActive(false);
  if (screenRefs.text) screenRefs.text->SetActive(false);
}

void GameController::SetInformationToWellDone() {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture) return;
  TextureController* textures = TextureController::Instance(world());
  if (!textures) textures = node()->AddComponent<TextureController>();

  isCompletedItem = picture->IsLevelComplete();
  if (completionRefs.ProgressText) {
    completionRefs.ProgressText->text =
        std::to_string(std::lround(picture->ProgressPercentage() * 100.0f)) + "%";
  }
  if (completionRefs.ImageWellDone)
    completionRefs.ImageWellDone->texture = textures->LoadCompletedTexture(*picture);
  SetupLevel(*picture);
  // Rebuilding the picture area is part of showing the finished picture, not
  // a new level: it stays finished, so later taps do not finish it again.
  completedLevel = isCompletedItem;
  if (completionRefs.ImageWellDone)
    completionRefs.ImageWellDone->texture = textures->LoadGrayscale(*picture, textureAlpha);
  replayRunning = true;
  if (completionRefs.imageForSharing)
    completionRefs.imageForSharing->texture = textures->LoadCompletedTexture(*picture);
  StartRoutine(PlayProgress());

  if (completionRefs.wellDoneSecretBadge) completionRefs.wellDoneSecretBadge->SetActive(false);
  if (completionRefs.ProgressText) completionRefs.ProgressText->node()->SetActive(false);
  if (completionRefs.ProfileText) completionRefs.ProfileText->node()->SetActive(true);
  if (completionRefs.ImageWellDone && completionRefs.ImageWellDone->texture) {
    TextureUtilities::ScaleForTexture(*completionRefs.ImageWellDone->texture,
                                      completionRefs.ImageWellDone->node());
  }
  // The finished picture shown for sharing keeps its shape too.
  if (completionRefs.imageForSharing && completionRefs.imageForSharing->texture) {
    TextureUtilities::ScaleForTexture(*completionRefs.imageForSharing->texture,
                                      completionRefs.imageForSharing->node());
  }
  if (arrayText.empty()) InitCongratulationTexts();
  count = count < int(arrayText.size()) - 1 ? count + 1 : 0;
  if (completionRefs.RandomText) completionRefs.RandomText->text = arrayText[size_t(count)];
  if (completionRefs.wellDone) completionRefs.wellDone->SetActive(true);
}

Routine GameController::PlayProgress() {
  const TexturePtr texture = GrayscaleTexture();
  animTexture = texture;
  PictureInformation* picture = ActivePictureInfo;
  if (!texture || !picture) {
    replayRunning = false;
    co_return;
  }
  const double delay =
      picture->PlayerProgress().size() >= kFastReplayRecords ? kFastReplayDelay : kReplayDelay;
  // The records of whatever picture is open now, painted on the texture the
  // replay started with.
  for (size_t i = 0; ActivePictureInfo && i < ActivePictureInfo->PlayerProgress().size(); ++i) {
    if (texture->destroyed()) {
      // Another picture was opened and this texture released with the old one.
      Log::Debug("Replay ends: its texture was released");
      break;
    }
    const ColoredCell record = ActivePictureInfo->PlayerProgress()[i];
    const std::vector<Color>& colors = ActivePictureInfo->Colors();
    if (record[2] >= 0 && size_t(record[2]) < colors.size()) {
      texture->SetPixel(record[0], record[1], colors[size_t(record[2])]);
      texture->Apply();
    }
    if (completionRefs.ImageWellDone) completionRefs.ImageWellDone->texture = texture;
    co_await Seconds(delay);
  }
  // A newer replay may have taken over the flag.
  if (animTexture == texture) replayRunning = false;
}

void GameController::ZoomOutFully() {
  if (screenRefs.pictureScrollArea) screenRefs.pictureScrollArea->ZoomOutPosition({0.0f, 0.0f});
}

Routine GameController::ZoomOut() {
  ZoomOutFully();
  co_await Seconds(kPopupDelaySeconds);
  if (PopupController* popups = PopupController::Instance(world())) {
    popups->Show(kLevelCompletePopup, {ColoredTexture()});
  }
}

Routine GameController::WaitForReviewPopup() {
  co_await Seconds(kReviewDelaySeconds);
  Host* h = host();
  NativeDialog* dialog = h && h->device ? h->device->dialog : nullptr;
  if (!dialog) {
    Log::Warning("ReviewPopup: no native dialog on this device");
    co_return;
  }
  // The answer may come after this controller is gone: the callback keeps
  // only what outlives the game.
  Prefs* store = prefs();
  StorePage* storePage = h->device->storePage;
  const std::string url = storePageUrl;
  dialog->Show(kReviewTitle, kReviewMessage, {"I like it!", "Later", "No, thanks"},
               [store, storePage, url](int index) {
                 if (index == 0) {
                   Log::Debug("Rate Button pressed");
                   if (storePage) storePage->OpenUrl(url);
                 } else if (index == 1) {
                   Log::Debug("Later Button pressed");
                 } else if (index == 2) {
                   if (store) store->SetInt(PrefKeys::PlayerWantReview, kReviewDeclined);
                   Log::Debug("No Button pressed");
                 }
               });
}

void GameController::CompleteActiveLevel() {
  PictureInformation* picture = ActivePictureInfo;
  if (!picture) return;
  {
    FillBatch batch(*this);
    const CellGrid& numbers = picture->ColorNumbers();
    CellGrid& cells = picture->Progress();
    for (int y = 0; y < picture->YCells(); ++y) {
      for (int x = 0; x < picture->XCells(); ++x) {
        const int number = numbers[size_t(y)][size_t(x)];
        if (number != -1 && cells[size_t(y)][size_t(x)] != -1) ColorCell(x, y, number);
      }
    }
  }
  CheckCompleted();
  if (screenRefs.colorPaletteList) screenRefs.colorPaletteList->UpdateCompleted();
}

// ---- confetti

void GameController::PlayConfetti(Node* parent) {
  if (!completionRefs.confettiTemplate || !parent) return;
  Node* burst = Instantiate(completionRefs.confettiTemplate, parent);
  burst->SetSiblingIndex(100);
  burst->SetActive(true);
}

void GameController::Play_Confetti_On_BombPopup() { PlayConfetti(completionRefs.BombPopup.get()); }
void GameController::Play_Confetti_On_ZoomPopup() { PlayConfetti(completionRefs.ZoomPopup.get()); }
void GameController::Play_Confetti_On_WandPopup() {
  PlayConfetti(completionRefs.WandPopup.get());
}
void GameController::Play_Confetti_On_FacebookPopup() {
  PlayConfetti(completionRefs.FacebookPopup.get());
}
void GameController::Play_Confetti_On_GetRewardPopup() {
  PlayConfetti(completionRefs.GetRewardPopup.get());
}
void GameController::Play_Confetti_On_TutorialPopup() {
  PlayConfetti(completionRefs.TutorialPopup.get());
}

}  // namespace tinto
