// The finished picture: the test after each coloring action, the
// celebration, the review prompt, the completion view and its replay.
#include "game/picture_completion.h"

#include <cmath>
#include <limits>

#include "game/confetti.h"
#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "model/texture_controller.h"
#include "model/texture_utilities.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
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

constexpr std::array<const char*, PictureCompletion::kCongratulationTexts> kCongratulations{
    "Amazing!",   "Perfect!",   "Fabulous!",  "Wow!",         "Don\u2019t stop!",
    "Success!",   "Good!",      "So cool!",   "So talented!", "Incredible!",
    "Good work!", "Excellent!", "You did it!"};

bool AsksForReview(int finishedPictures) {
  return finishedPictures == 1 || finishedPictures == 5 || finishedPictures == 12;
}

}  // namespace

Prefs* PictureCompletion::prefs() const {
  Host* h = host();
  return h ? h->prefs : nullptr;
}

void PictureCompletion::Start() { Validate(); }

void PictureCompletion::FixedUpdate() {
  // The completion view belongs to a finished picture; the next picture set
  // up (another one, or this one played again) closes it.
  Node* view = refs.wellDone;
  if (view && view->activeSelf() && screen_ && !screen_->levelCompleted()) view->SetActive(false);
}

void PictureCompletion::CheckCompleted() {
  if (!screen_) return;
  GameState& state = screen_->State();
  PictureInformation* picture = state.ActivePictureInfo;
  if (!picture || screen_->levelCompleted() || !picture->IsLevelComplete()) return;
  Prefs* store = prefs();

  if (store && store->GetInt(PrefKeys::StartTutorial) != kTutorialRunning) {
    if (state.countDonePictures < std::numeric_limits<int>::max()) ++state.countDonePictures;
    store->SetInt(PrefKeys::CountDonePictures, state.countDonePictures);
    if (AsksForReview(state.countDonePictures) &&
        store->GetInt(PrefKeys::PlayerWantReview) != kReviewDeclined) {
      StartRoutine(WaitForReviewPopup());
      Log::Debug("ReviewPopup");
    }
  }
  picture->isSecret = false;
  screen_->ShowFinished();
  picture->SetCompleted(true);
  screen_->PlayEffect(refs.WellDone);
  SetInformationToWellDone();
  if (refs.SetAchievementIds) refs.SetAchievementIds();
  PlayConfetti(refs.levelCompletePopup);
  StartRoutine(ZoomOut());
  // The finished picture is written at once, not at the next pause.
  state.NotePictureFinished();
}

void PictureCompletion::SetInformationToWellDone() {
  if (!screen_) return;
  PictureInformation* picture = screen_->State().ActivePictureInfo;
  if (!picture) return;
  TextureController* textures = TextureController::Instance(world());
  if (!textures) textures = node()->AddComponent<TextureController>();

  if (refs.ProgressText) {
    refs.ProgressText->text =
        std::to_string(std::lround(picture->ProgressPercentage() * 100.0f)) + "%";
  }
  if (refs.ImageWellDone) refs.ImageWellDone->texture = textures->LoadCompletedTexture(*picture);
  // Rebuilding the picture area is part of showing the finished picture, not
  // a new level: it stays finished, so later taps do not finish it again.
  screen_->SetupLevelAsShown(*picture);
  if (refs.ImageWellDone) refs.ImageWellDone->texture = textures->LoadGrayscale(*picture, textureAlpha);
  replaying_ = true;
  if (refs.imageForSharing) refs.imageForSharing->texture = textures->LoadCompletedTexture(*picture);
  StartRoutine(PlayProgress());

  if (refs.wellDoneSecretBadge) refs.wellDoneSecretBadge->SetActive(false);
  if (refs.ProgressText) refs.ProgressText->node()->SetActive(false);
  if (refs.ProfileText) refs.ProfileText->node()->SetActive(true);
  if (refs.ImageWellDone && refs.ImageWellDone->texture) {
    TextureUtilities::ScaleForTexture(*refs.ImageWellDone->texture, refs.ImageWellDone->node());
  }
  // The finished picture shown for sharing keeps its shape too.
  if (refs.imageForSharing && refs.imageForSharing->texture) {
    TextureUtilities::ScaleForTexture(*refs.imageForSharing->texture, refs.imageForSharing->node());
  }
  congratulation_ = (congratulation_ + 1) % kCongratulations.size();
  if (refs.RandomText) refs.RandomText->text = kCongratulations[congratulation_];
  if (refs.wellDone) refs.wellDone->SetActive(true);
}

Routine PictureCompletion::PlayProgress() {
  const TexturePtr texture = screen_ ? screen_->GrayscaleTexture() : nullptr;
  replayTexture_ = texture;
  GameState* state = screen_ ? &screen_->State() : nullptr;
  if (!texture || !state || !state->ActivePictureInfo) {
    replaying_ = false;
    co_return;
  }
  const double delay = state->ActivePictureInfo->PlayerProgress().size() >= kFastReplayRecords
                           ? kFastReplayDelay
                           : kReplayDelay;
  // The records of whatever picture is open now, painted on the texture the
  // replay started with.
  for (size_t i = 0; state->ActivePictureInfo && i < state->ActivePictureInfo->PlayerProgress().size();
       ++i) {
    if (texture->destroyed()) {
      // Another picture was opened and this texture released with the old one.
      Log::Debug("Replay ends: its texture was released");
      break;
    }
    PictureInformation& picture = *state->ActivePictureInfo;
    const ColoredCell record = picture.PlayerProgress()[i];
    const std::vector<Color>& colors = picture.Colors();
    if (record[2] >= 0 && size_t(record[2]) < colors.size()) {
      texture->SetPixel(record[0], record[1], colors[size_t(record[2])]);
      texture->Apply();
    }
    if (refs.ImageWellDone) refs.ImageWellDone->texture = texture;
    co_await Seconds(delay);
  }
  // A newer replay may have taken over the flag.
  if (replayTexture_ == texture) replaying_ = false;
}

Routine PictureCompletion::ZoomOut() {
  if (screen_) screen_->ShowWholePicture();
  co_await Seconds(kPopupDelaySeconds);
  if (PopupController* popups = PopupController::Instance(world())) {
    popups->Show(kLevelCompletePopup, {screen_ ? screen_->ColoredTexture() : nullptr});
  }
}

Routine PictureCompletion::WaitForReviewPopup() {
  co_await Seconds(kReviewDelaySeconds);
  Host* h = host();
  NativeDialog* dialog = h && h->device ? h->device->dialog : nullptr;
  if (!dialog) {
    Log::Warning("ReviewPopup: no native dialog on this device");
    co_return;
  }
  // The answer may come after this component is gone: the callback keeps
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

void PictureCompletion::PlayConfetti(Node* parent) { Confetti::BurstUnder(refs.confettiTemplate, parent); }

std::vector<std::string> PictureCompletion::Validate() const {
  WiringCheck check("PictureCompletion");
  check.Required("screen", screen_);
  check.Required("wellDone", refs.wellDone);
  check.Required("ImageWellDone", refs.ImageWellDone);
  check.Required("imageForSharing", refs.imageForSharing);
  check.Required("ProgresText", refs.ProgressText);
  check.Required("ProfileText", refs.ProfileText);
  check.Required("RandomText", refs.RandomText);
  check.Required("issecretWellDone", refs.wellDoneSecretBadge);
  check.Required("levelCompletePopup", refs.levelCompletePopup);
  check.Required("WellDone", refs.WellDone);
  check.Required("confettiTemplate", refs.confettiTemplate);
  check.Required("setIdAcievements", refs.SetAchievementIds);
  return check.missing();
}

void PictureCompletion::RemapReferences(const CloneMap& map) {
  map.Remap(screen_);
  map.Remap(refs.wellDone);
  map.Remap(refs.ImageWellDone);
  map.Remap(refs.imageForSharing);
  map.Remap(refs.ProgressText);
  map.Remap(refs.ProfileText);
  map.Remap(refs.RandomText);
  map.Remap(refs.wellDoneSecretBadge);
  map.Remap(refs.levelCompletePopup);
  map.Remap(refs.confettiTemplate);
}

}  // namespace tinto
