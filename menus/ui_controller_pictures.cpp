// The menu controller's side of the lists and the feed: what a tap on a
// category or a picture tile leads to, opening a picture, and the open
// picture's choice of going on, starting over or deleting.
#include <algorithm>

#include "menus/picture_list_item.h"
#include "menus/screen.h"
#include "menus/navigator.h"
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
  Navigator* nav = menus_->navigator();
  if (nav && !nav->place().isPictureOpen()) nav->ShowScreenObjects(CategoriesMenuScreenId);
}

Routine UIController::InitializeLists() {
  co_await EndOfFrame();
  daily_.Setup();
  lists_.FirstSetup();
}

// ---- the library

void UIController::OnCategoryListItemClicked(const CategoryInfo& categoryInfo) {
  lists_.OpenLibrary(categoryInfo);
}

// ---- opening and deleting

void UIController::OnPictureItemClicked(PictureInformation& pictureInfo) {
  lists_.SetActiveCategoryOf(pictureInfo);
  StartLevel(pictureInfo);
}

void UIController::StartLevel(PictureInformation& pictureInfo) {
  GameController* gc = game();
  if (!gc) return;
  Navigator* nav = navigator();
  if (nav) {
    nav->SlideInPicture([gc, &pictureInfo] { gc->StartLevel(pictureInfo); }, Navigator::FromTheLists);
  } else {
    gc->StartLevel(pictureInfo);
  }
  lists_.ForgetRowTiles();
}

void UIController::restart() {
  if (GameController* gc = game()) gc->RestartPicture();
  if (Navigator* nav = navigator()) nav->SlideTo(ScreenTransitionController::GameScreenId);
}

void UIController::OpenPictureChoice() {
  GameController* gc = game();
  PictureInformation* picture = gc ? gc->State().ActivePictureInfo : nullptr;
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
                 if (!choice || !controller || controller->State().ActivePictureInfo != picture) return;
                 if (*choice == "restart") {
                   restart();
                 } else if (*choice == "delete") {
                   controller->DeleteLevelProgress(*picture);
                   // Back to the list, which then shows the picture without
                   // its coloring.
                   Navigator* nav = navigator();
                   if (!nav) return;
                   nav->Take(Way::PictureBack);
                   nav->Then([this, self, picture] {
                     if (!self.get()) return;
                     lists_.RefreshRowsOf(picture);
                     lists_.UpdateMyWorksPictureInfos();
                   });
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
  Node* tile = gc ? gc->ActivePictureListItem() : nullptr;
  if (!tile) return;
  if (auto* item = tile->GetComponent<PictureListItem>()) item->RefreshSecret();
}

}  // namespace tinto
