// The ways back, wired; see return_paths.h.
#include "content/screens/return_paths.h"

#include "content/screens/tinto_scene.h"
#include "create/create_picture_controller.h"
#include "game/game_controller.h"
#include "menus/level_complete_popup.h"
#include "menus/screen_transition_controller.h"
#include "menus/selfie_back_button.h"
#include "menus/ui_controller.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace tinto {

namespace {

Button* ButtonNamed(Node* screen, const char* name) {
  Node* node = screen ? screen->Find(name) : nullptr;
  Button* button = node ? node->GetComponent<Button>() : nullptr;
  if (!button) Log::Error("return paths: no button '", name, "'");
  return button;
}

}  // namespace

void ConnectReturnPaths(TintoScene& scene) {
  GameController& gc = *scene.gameController;
  UIController& menus = *scene.menus.menus;
  ScreenTransitionController& screens = *scene.menus.screens;
  MenuScreens& m = scene.menus;

  GameController::BackReferences& back = gc.backRefs;
  back.settinngsBackButon = ButtonNamed(m.settings, "settings_back");
  back.privacyPolicyBackButton = ButtonNamed(m.settings, "privacy_page_back");
  back.eulaBackButton = ButtonNamed(m.settings, "terms_page_back");
  back.privacyPolicyContainer = m.settings->Find("privacy_page");
  back.eulaContainer = m.settings->Find("terms_page");
  back.libraryBackButton = ButtonNamed(m.library, "library_back");
  back.dailyBackButton = m.daily.backButton;
  // The create screen: from its photo preview the back key goes back to the
  // live camera, otherwise to the menus as its back button does.
  if (SelfieBackButton* selfie = scene.create.back) {
    back.previewingContainer = selfie->previewingContainer;
    CreatePictureController* camera = scene.create.controller;
    back.StartCapturing = [camera] { camera->StartCapturing(); };
    back.SelfieBackButton_pushed = [&menus] {
      menus.SelfieBackButton_pushed();
      menus.ShowBottomBar(true);
    };
  }
  back.GameScreenBackButton = [&menus] { menus.GameScreenBackButton(); };
  back.MorePicrOrBack = [&menus] { menus.MorePicrOrBack(); };

  // The completion view's more pictures: back to the list, the popup gone
  // half a second later; it fades in after the share buttons.
  if (Button* more = scene.game.morePicturesButton) {
    more->onClick.AddListener([&gc] { gc.MorePicturesButtonClick(); });
    menus.shareFade().SetMorePicturesButton(scene.game.morePicturesImage);
  }

  LevelCompletePopup* popup = scene.levelComplete.popup;
  menus.CurentPopup = popup->node();
  // Continue and close show the profile, where the finished picture now is
  // among the done ones, and slide the menus back in over the coloring
  // screen. The profile's object, its place flag, its tab and its lists
  // come along, so the player is on the profile in every way; the list the
  // picture came from is left behind, so a picture opened from the profile
  // comes back to the overview.
  popup->returnToMenus = [&gc, &menus, &screens] {
    // The daily feed is left behind with its flags, and its panel out of
    // view, or it would stay drawn over the screens that follow.
    gc.SetIsdailysccreen(false);
    gc.SetDailyscreenforvision(false);
    menus.PutDailyFeedAway();
    menus.ChangeScreen(UIController::PRofileMenuScreenId);
    menus.ShowMenuScreenById(UIController::PRofileMenuScreenId, false);
    gc.isProfileNow();
    menus.ProfileButtonOnHover();
    menus.ShowBottomBar(true);
    menus.lists().UpdateMyWorksPictureInfos();
    screens.Show(ScreenTransitionController::MainScreenId, true, true);
  };
  popup->restartLevel = [&menus] { menus.restart(); };
}

}  // namespace tinto
