// The ways back, wired; see return_paths.h.
#include "content/screens/return_paths.h"

#include "content/screens/tinto_scene.h"
#include "create/create_picture_controller.h"
#include "menus/level_complete_popup.h"
#include "menus/navigator.h"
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
  Navigator& nav = *scene.menus.navigator;
  MenuScreens& m = scene.menus;

  Navigator::BackControls& back = nav.backControls;
  back.settingsBack = ButtonNamed(m.settings, "settings_back");
  back.privacyPageBack = ButtonNamed(m.settings, "privacy_page_back");
  back.termsPageBack = ButtonNamed(m.settings, "terms_page_back");
  back.privacyPage = m.settings->Find("privacy_page");
  back.termsPage = m.settings->Find("terms_page");
  back.libraryBack = ButtonNamed(m.library, "library_back");
  back.dailyBack = m.daily.backButton;
  // The create screen: from its photo preview the back key goes back to the
  // live camera, otherwise to the menus as its back button does.
  if (SelfieBackButton* selfie = scene.create.back) {
    back.createPreview = selfie->previewingContainer;
    CreatePictureController* camera = scene.create.controller;
    back.restartCamera = [camera] { camera->StartCapturing(); };
  }

  // The completion view's more pictures: back to the list, the popup gone
  // half a second later; it fades in after the share buttons.
  if (Button* more = scene.game.morePicturesButton) {
    more->onClick.AddListener([&nav] { nav.Take(Way::MorePictures); });
    scene.menus.menus->shareFade().SetMorePicturesButton(scene.game.morePicturesImage);
  }

  LevelCompletePopup* popup = scene.levelComplete.popup;
  back.levelCompletePopup = popup->node();
  // Continue and close show the profile (the navigator's table says how).
  popup->returnToMenus = [&nav] { nav.Take(Way::LevelCompleteClosed); };
  UIController& menus = *scene.menus.menus;
  popup->restartLevel = [&menus] { menus.restart(); };
}

}  // namespace tinto
