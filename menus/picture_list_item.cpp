// The picture tile; see picture_list_item.h.
#include "menus/picture_list_item.h"

#include "menus/navigator.h"

#include "menus/category_list_item.h"
#include "menus/nav_buttons.h"
#include "popups/popup_controller.h"
#include "menus/ui_controller.h"
#include "model/category_info.h"
#include "game/game_controller.h"
#include "model/texture_controller.h"
#include "model/texture_utilities.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace tinto {

namespace {

// Shows one picture as a tile and turns taps on it into calls to the list that owns it. A list
// fills the tile with Setup and sets the two handlers; Start binds the buttons once, and the
// clicks then act on whatever picture and category the tile holds at that moment. A tap on an
// ordinary tile goes straight to OnItemClicked, while a completed item goes through a popup whose
// answer comes back to OnItemPopupClosed. The see-all control leads to the daily feed or to a
// category's library. Tiles are reused, so whatever Setup leaves alone, such as the secret badge,
// text colors and see-all, must be set by the list.
constexpr const char* kDailyCategory = "DAILY";

// The exact comparison means that a picture at 99.9 percent is still unfinished.
bool Finished(PictureInformation& picture) { return picture.ProgressPercentage() * 100.0f == 100.0f; }

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

void ShowText(Text* text, bool enabled) {
  if (text) text->node()->SetActive(enabled);
}

}  // namespace

// Fills the tile for a picture and keeps a pointer to it, so the picture must outlive its stay
// here. The secret badge is not touched; RefreshSecret reads the pointer stored here and so shows
// the new picture's state only when called afterwards.
void PictureListItem::Setup(PictureInformation& picture, bool completedItem) {
  // Both fields are set before RefreshTexture, which picks the finished or the grayscale preview
  // from them.
  isCompletedItem = completedItem;
  pictureInfo = &picture;
  // Named after its picture, so a script can find the tile of a picture.
  if (node()->name != picture.Id()) node()->name = picture.Id();
  SetupUI();
  RefreshTexture();
  const float percent = picture.ProgressPercentage() * 100.0f;
  // The cast cuts the fraction off, so 99.7 reads "99" and an unfinished picture never shows 100.
  if (progressText) progressText->text = std::to_string(int(percent));
  const bool finished = percent == 100.0f;
  // Both texts show here even at 0 percent. A list that hides them below 1 percent calls
  // ShowProgress after Setup, or this would undo it.
  ShowText(progressText, !finished);
  ShowText(percentText, !finished);
  SetActive(completedIcon, finished);
}

void PictureListItem::SetupUI() { SetActive(lockedIndicator, false); }

void PictureListItem::RefreshTexture() {
  if (!pictureInfo || !textureImage) return;
  TextureController* textures = TextureController::Instance(world());
  if (!textures) {
    Log::Debug("picture tile: no texture controller for the preview");
    return;
  }
  TexturePtr preview = isCompletedItem ? textures->LoadCompletedTexture(*pictureInfo)
                                       : textures->LoadGrayscale(*pictureInfo, textureAlpha);
  // A preview that failed to load is assigned too, so a reused tile does not keep the last
  // picture's image. Scaling is skipped then, and also for a texture without width or height.
  textureImage->texture = preview;
  if (preview && preview->width() > 0 && preview->height() > 0) {
    TextureUtilities::ScaleForTexture(*preview, textureImage->node());
  }
}

void PictureListItem::Start() {
  Validate();
  // Bound here rather than by the layout: a copy of the template must call
  // its own tile, not the template.
  if (Button* button = node()->GetComponent<Button>()) {
    button->onClick.AddListener([this] { OnClicked(); });
  }
  if (SeeAllPicture) {
    if (Button* seeAll = SeeAllPicture->GetComponent<Button>()) {
      seeAll->onClick.AddListener([this] { SeeAllButton(); });
    }
  }
  if (pictureInfo && pictureInfo->isSecret) PaintTexts(kSecretTextColor);
  RefreshSecret();
}

void PictureListItem::RefreshSecret() {
  if (!pictureInfo) return;
  SetActive(secret, pictureInfo->isSecret && !isCompletedItem);
  // For a picture that is not secret the text colors stay as they were, so a list reusing a tile
  // paints the plain color itself.
  if (!pictureInfo->isSecret) return;
  if (Finished(*pictureInfo)) {
    SetActive(secret, false);
    PaintTexts(kTileTextColor);
  } else {
    SetActive(secret, true);
    PaintTexts(kSecretTextColor);
  }
}

void PictureListItem::PaintTexts(Color color) {
  for (Text* text : {progressText, percentText, dayDaily}) {
    if (text) text->color = color;
  }
}

void PictureListItem::ShowProgress(bool shown) {
  ShowText(progressText, shown);
  ShowText(percentText, shown);
}

void PictureListItem::OnClicked() {
  GameController* gc = GameController::Instance(world());
  if (isCompletedItem) {
    PopupController* popups = PopupController::Instance(world());
    if (popups) {
      const TexturePtr preview = textureImage ? textureImage->texture : nullptr;
      // The answer arrives later and is applied to the pictureInfo held at that time, so the tile
      // must stay alive and keep its picture while the popup is open.
      popups->Show(kCompletedItemPopup, {preview},
                   [this](bool cancelled, const PopupData& outData) {
                     OnItemPopupClosed(cancelled, outData);
                   });
    } else {
      Log::Debug("picture tile: no popups to ask what to do with a finished picture");
    }
  } else {
    // The game learns whether the picture is secret before the handler runs, since the handler is
    // what opens the picture.
    if (gc && pictureInfo) gc->Secret(pictureInfo->isSecret);
    if (OnItemClicked && pictureInfo) OnItemClicked(*pictureInfo);
  }
  if (gc) gc->SetActivePictureListItem(node());
}

void PictureListItem::OnItemPopupClosed(bool cancelled, const PopupData& outData) {
  // Cancelling changes nothing, and neither does an answer of another type or an unknown word
  // further down.
  if (cancelled || outData.empty() || !pictureInfo) return;
  const std::string* choice = std::any_cast<std::string>(&outData.front());
  if (!choice) return;
  if (*choice == "continue") {
    if (OnItemClicked) OnItemClicked(*pictureInfo);
  } else if (*choice == "restart") {
    // The tile's own picture comes off the counts, not the one open last.
    if (GameController* gc = GameController::Instance(world())) {
      gc->DeleteLevelProgress(*pictureInfo);
    } else {
      pictureInfo->ClearProgress();
    }
    // Progress is erased before the picture is opened, so that it opens from the start. For delete
    // the tile erases nothing itself and leaves the work to the list's handler.
    if (OnItemClicked) OnItemClicked(*pictureInfo);
  } else if (*choice == "delete") {
    if (OnItemDeleted) OnItemDeleted(*pictureInfo);
  }
}

void PictureListItem::SetupCategory(const CategoryInfo* category) { categoryInfo = category; }

void PictureListItem::OnSeeAllPicture() { SetActive(SeeAllPicture, true); }

void PictureListItem::OffSeeAllPicture() { SetActive(SeeAllPicture, false); }

void PictureListItem::CheckInDaily() {
  if (!SeeAllPicture) return;
  // SeeAllButton switches this navigation off for ordinary categories, so a tile placed in the
  // daily row needs it on again.
  if (auto* nav = SeeAllPicture->GetComponent<MenuNavigationButton>()) nav->SetEnabled(true);
}

void PictureListItem::SeeAllButton() {
  if (!categoryInfo) return;
  UIController* ui = UIController::Instance(world());
  Navigator* navigator = Navigator::Instance(world());
  if (!ui || !navigator) {
    Log::Debug("see-all: the menus are not set up");
    return;
  }
  MenuNavigationButton* nav =
      SeeAllPicture ? SeeAllPicture->GetComponent<MenuNavigationButton>() : nullptr;
  if (categoryInfo->displayName == kDailyCategory) {
    if (nav) nav->SetEnabled(true);
    navigator->Go(Place::Daily);
    ui->changeDailyVisionOn();
    // The enabled navigation shows the daily feed after this click; a
    // game without the feed opens the daily pictures' library instead.
    if (navigator->GetMenuScreen(UIController::DailyMenuScreenId)) return;
  } else {
    // With the navigation left on, the same click would also lead to the daily feed instead of
    // just this category's library.
    if (nav) nav->SetEnabled(false);
  }
  CategoryListItem::OpenLibrary(*ui, *navigator, *categoryInfo, nullptr,
                                [ui](const CategoryInfo& category) { ui->OnCategoryListItemClicked(category); });
}

std::vector<std::string> PictureListItem::Validate() const {
  WiringCheck check("PictureListItem");
  check.Required("textureImage", textureImage);
  check.Required("completedIcon", completedIcon);
  check.Required("progressText", progressText);
  check.Required("percentText", percentText);
  check.Required("secret", secret);
  check.Required("SeeAllPicture", SeeAllPicture);
  check.Required("dayDaily", dayDaily);
  check.Required("clothesPeg", clothesPeg);
  check.Optional("lockedIndicator", lockedIndicator);
  return check.missing();
}

// Points a copied tile at its own nodes. A new node or text field must be added here too, or the
// copy would go on changing the template's. The picture, category and handlers are not remapped;
// the list sets them.
void PictureListItem::RemapReferences(const CloneMap& map) {
  map.Remap(textureImage);
  map.Remap(lockedIndicator);
  map.Remap(completedIcon);
  map.Remap(progressText);
  map.Remap(percentText);
  map.Remap(secret);
  map.Remap(clothesPeg);
  map.Remap(SeeAllPicture);
  map.Remap(dayDaily);
}

}  // namespace tinto
