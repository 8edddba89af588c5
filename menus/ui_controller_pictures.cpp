// The menu controller's side of the lists and the feed: what a tap on a
// category or a picture tile leads to, opening a picture, and the open
// picture's choice of going on, starting over or deleting.
#include <algorithm>

#include "menus/picture_list_item.h"
#include "menus/screen.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "model/category_info.h"
#include "model/texture_controller.h"
#include "popups/popup_controller.h"
#include "progression/tutorial.h"
#include "game/game_controller.h"
#include "platform/scene/node.h"

namespace tinto {

namespace {

// The grayscale of a picture in a choice popup, as light as on its tile.
constexpr float kPreviewAlpha = 0.5f;

}  // namespace

void UIController::PartsAnswers::RowsFoundFirstTime() {
  // A picture opened at start stays on screen while the rows are found.
  GameController* gc = menus_->game();
  if (gc && !gc->isSound()) menus_->ChangeScreen(CategoriesMenuScreenId);
}

Routine UIController::InitializeLists() {
  co_await EndOfFrame();
  daily_.Setup();
  lists_.FirstSetup();
}

// ---- the library

void UIController::OnCategoryListItemClicked(const CategoryInfo& categoryInfo) {
  lists_.OpenLibrary(categoryInfo);
  ShowMenuScreenById(LibraryMenuScreenId);
  if (GameController* gc = game()) gc->SetLibraryscreen(true);
}

// ---- opening and deleting

void UIController::OnPictureItemClicked(PictureInformation& pictureInfo) {
  lists_.SetActiveCategoryOf(pictureInfo);
  StartLevel(pictureInfo);
}

void UIController::StartLevel(PictureInformation& pictureInfo) {
  GameController* gc = game();
  if (!gc) return;
  gc->SetIsSound(true);
  // Only the coloring screen stays on, the main frame included in the
  // rest; but the list the tile was tapped in stays under the coloring
  // screen while it slides in, and the rest goes once it is there. When
  // no slide can start (the coloring screen is already shown, or another
  // slide runs) the screens switch at once.
  ScreenTransitionController* switcher = screens();
  Screen* gameScreen = switcher ? switcher->GetScreenInfo(ScreenTransitionController::GameScreenId) : nullptr;
  const bool slides = gameScreen && !switcher->isAnimating &&
                      switcher->CurrentScreenId() != ScreenTransitionController::GameScreenId;
  if (slides) {
    gameScreen->node()->SetActive(true);
  } else {
    ShowOnlyTheGameScreen();
  }
  gc->StartLevel(pictureInfo);
  if (switcher) {
    ScreenTransitionController::Finished arrived;
    if (slides) {
      arrived = [menus = NodeRef(node())] {
        if (Node* n = menus.get()) {
          if (UIController* self = n->GetComponent<UIController>()) self->ShowOnlyTheGameScreen();
        }
      };
    }
    switcher->Show(ScreenTransitionController::GameScreenId, false, true, std::move(arrived));
  }
  lists_.ForgetRowTiles();
}

void UIController::ShowOnlyTheGameScreen() {
  for (Node* object : allScreensObjects) {
    if (!object) continue;
    Screen* screen = object->GetComponent<Screen>();
    object->SetActive(screen && screen->id == ScreenTransitionController::GameScreenId);
  }
}

void UIController::restart() {
  if (GameController* gc = game()) gc->for_restart();
  if (ScreenTransitionController* switcher = screens()) {
    switcher->Show(ScreenTransitionController::GameScreenId, false, true);
  }
}

void UIController::OpenPictureChoice() {
  GameController* gc = game();
  PictureInformation* picture = gc ? gc->ActivePictureInfo : nullptr;
  PopupController* popups = PopupController::Instance(world());
  if (!picture || !popups) return;
  // The tutorial walks through its picture; it is not erased under it.
  if (const Tutorial* tutorial = Tutorial::Instance(world()); tutorial && tutorial->tutorialLevel) return;
  TexturePtr preview;
  if (TextureController* textures = TextureController::Instance(world())) {
    preview = picture->Completed() ? textures->LoadCompletedTexture(*picture)
                                   : textures->LoadGrayscale(*picture, kPreviewAlpha);
  }
  NodeRef self(node());
  popups->Show(PictureListItem::kCompletedItemPopup, {preview},
               [this, self, picture](bool cancelled, const PopupData& outData) {
                 if (cancelled || !self.get() || outData.empty()) return;
                 const std::string* choice = std::any_cast<std::string>(&outData.front());
                 GameController* controller = game();
                 if (!choice || !controller || controller->ActivePictureInfo != picture) return;
                 if (*choice == "restart") {
                   restart();
                 } else if (*choice == "delete") {
                   controller->DeleteLevelProgress(*picture);
                   GameScreenBackButton();
                   lists_.RefreshRowsOf(picture);
                   lists_.UpdateMyWorksPictureInfos();
                 }
               });
}

void UIController::OnPictureItemDeleted(PictureInformation& pictureInfo) {
  if (GameController* gc = game()) gc->DeleteLevelProgress(pictureInfo);
  lists_.RefreshAfterDelete();
  daily_.Setup();
}

void UIController::RefreshSecretImage() {
  GameController* gc = game();
  Node* tile = gc ? gc->isActivePictureListItem.get() : nullptr;
  if (!tile) return;
  if (auto* item = tile->GetComponent<PictureListItem>()) item->RefreshSecret();
}

}  // namespace tinto
