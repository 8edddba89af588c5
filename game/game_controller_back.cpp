// The ways back that start on the game's side: the device back key, read
// against the place flags, and the completion view's more-pictures and back
// buttons. Where they lead (the menus, the create screen) is above this
// folder and comes in through backRefs.
#include "game/game_controller.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"

namespace tinto {

namespace {

void PressIfSet(Button* button, const char* name) {
  if (button) {
    button->Press();
  } else {
    Log::Debug("back key: ", name, " is not set");
  }
}

bool Showing(const Node* node) { return node && node->activeInHierarchy(); }

void CallIfSet(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

void GameController::onEscape() {
  const BackReferences& b = backRefs;
  if (isCategory() && !isCreate()) return;  // the overview is the root
  if (isProfile() && !isCreate()) return;
  if (isSetting() && !isCreate()) {
    if (Showing(b.privacyPolicyContainer)) {
      PressIfSet(b.privacyPolicyBackButton, "privacyPolicyBackButton");
    } else if (Showing(b.eulaContainer)) {
      PressIfSet(b.eulaBackButton, "eulaBackButton");
    } else {
      PressIfSet(b.settinngsBackButon, "settinngsBackButon");
    }
    return;
  }
  if (isCreate()) {
    if (Showing(b.previewingContainer)) {
      CallIfSet(b.StartCapturing);
    } else {
      CallIfSet(b.SelfieBackButton_pushed);
    }
    return;
  }
  if (isDaily() && !isSound()) {
    PressIfSet(b.dailyBackButton, "dailyBackButton");
    return;
  }
  if (isLibrary() && !isSound()) {
    PressIfSet(b.libraryBackButton, "libraryBackButton");
    return;
  }
  // An open picture is left only from its level-complete popup.
  if (isSound() && Showing(completionRefs.levelCompletePopup)) CallIfSet(b.MorePicrOrBack);
}

void GameController::MorePicturesButtonClick() { StartRoutine(MorePictures()); }

Routine GameController::MorePictures() {
  CallIfSet(backRefs.GameScreenBackButton);
  co_await Seconds(kMorePicturesHideSeconds);
  if (completionRefs.levelCompletePopup) completionRefs.levelCompletePopup->SetActive(false);
}

void GameController::BackReferences::Check(WiringCheck& check) const {
  check.Required("settinngsBackButon", settinngsBackButon);
  check.Required("privacyPolicyBackButton", privacyPolicyBackButton);
  check.Required("eulaBackButton", eulaBackButton);
  check.Required("dailyBackButton", dailyBackButton);
  check.Required("libraryBackButton", libraryBackButton);
  check.Required("privacyPolicyContainer", privacyPolicyContainer);
  check.Required("eulaContainer", eulaContainer);
  check.Required("GameScreenBackButton", GameScreenBackButton);
  check.Required("MorePicrOrBack", MorePicrOrBack);
  check.Required("previewingContainer", previewingContainer);
  check.Required("StartCapturing", StartCapturing);
  check.Required("SelfieBackButton_pushed", SelfieBackButton_pushed);
}

}  // namespace tinto
