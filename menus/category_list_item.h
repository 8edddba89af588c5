// A category tile of the categories screen: the category's logo and name
// above its row, and a see-all control; a tap opens the category's library.
// The logo is picked from mas by name: the image named after the category.
// A tile writes its name once in its life, and the "OCTOBER" category shows
// neither logo, name, separator nor see-all.
//
// Also here, two small parts of the categories screen: DeleteEmptyCategory
// trims the category list to its first countCategory entries, and
// CategoryCountdown hides the daily row's see-all in favour of its countdown.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"
#include "platform/ui/sprite.h"

namespace tinto {

class CategoryInfo;
class Navigator;
class Image;
class Text;
class UIController;

class CategoryListItem : public Component, public Wired {
  TINTO_COMPONENT(CategoryListItem)

  // The logo images by category: an entry whose name is a category's
  // display name is that category's logo.
  std::vector<SpritePtr> mas;
  Image* logoCategory = nullptr;
  Text* nameText = nullptr;
  Node* SeeAllButton = nullptr;
  Text* nameCategoryText = nullptr;
  Node* categoryListHeader = nullptr;
  Node* line1cat = nullptr;
  const CategoryInfo* categoryInfo = nullptr;
  bool SetupNameCategories = true;
  // The library screen's title, found by name when the tile is made.
  Text* textLibrary = nullptr;
  std::function<void(const CategoryInfo&)> OnCategoryListItemClicked;

  void Setup(const CategoryInfo& category);
  void OnClicked();
  void HidePopup() {}

  // What a tap on a category's tile does, shared with the see-all control of
  // a row's last picture tile: the library of the category, slid in.
  // clicked is the tile's OnCategoryListItemClicked.
  static void OpenLibrary(UIController& ui, Navigator& navigator, const CategoryInfo& category,
                          Text* libraryTitle, const std::function<void(const CategoryInfo&)>& clicked);

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override;
  void Start() override;
};

class DeleteEmptyCategory : public Component {
  TINTO_COMPONENT(DeleteEmptyCategory)

  int countCategory = 15;
  Node* container = nullptr;

  void RemoveCategory();
};

class CategoryCountdown : public Component {
  TINTO_COMPONENT(CategoryCountdown)

  // Unset, they are the DAILY category tile's see-all and its "countdown"
  // child, taken from the menu controller once its tiles exist.
  Node* seeAll = nullptr;
  Node* dailyCountdown = nullptr;
  UIController* menus = nullptr;

 protected:
  void Start() override;
};

}  // namespace tinto
