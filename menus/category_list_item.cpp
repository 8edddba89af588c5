// The category tile and the categories screen's two small parts; see
// category_list_item.h.
#include "menus/category_list_item.h"

#include "menus/navigator.h"

#include <algorithm>

#include "menus/nav_buttons.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "model/category_info.h"
#include "game/game_controller.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {

namespace {

// Both names are compared exactly, case included, with the category's displayName, so changing
// that text also drops the special handling.
constexpr const char* kDailyCategory = "DAILY";
constexpr const char* kHiddenCategory = "OCTOBER";
// Only the first fourteen logos are looked at, one per category.
constexpr size_t kLogoCount = 14;

void EnableNavigation(Node* node, bool enabled) {
  if (!node) return;
  if (auto* nav = node->GetComponent<MenuNavigationButton>()) nav->SetEnabled(enabled);
}

}  // namespace

void CategoryListItem::Awake() {
  // A title set beforehand is kept. When none is found the pointer stays null and OpenLibrary
  // falls back to the title held by the menu lists.
  if (!textLibrary) {
    if (Node* title = world()->Find("LibraryName")) textLibrary = title->GetComponent<Text>();
  }
}

void CategoryListItem::Start() {
  Validate();
  // Bound here, not by the layout, so each copy of the template calls itself.
  for (Node* target : {categoryListHeader, SeeAllButton,
                       nameCategoryText ? nameCategoryText->node() : nullptr}) {
    if (!target) continue;
    if (Button* button = target->GetComponent<Button>()) {
      // The listener holds this tile's address, so the tile must still exist when the button is
      // clicked. The category and callback are read at click time, so they may be set after Start.
      button->onClick.AddListener([this] { OnClicked(); });
    }
  }
}

void CategoryListItem::Setup(const CategoryInfo& category) {
  // Only the address is kept; the category must outlive its use by this tile.
  categoryInfo = &category;
  const std::string& name = category.displayName;
  if (logoCategory) {
    // Keeps the index inside mas when it is shorter: 20 entries give 14 looks, 9 entries give 9.
    const size_t looked = std::min(kLogoCount, mas.size());
    for (size_t i = 0; i < looked; ++i) {
      // The search runs on after a match, so the last of several equal names wins. With no match
      // the logo keeps its present sprite.
      if (mas[i] && mas[i]->name == name) logoCategory->sprite = mas[i];
    }
  }
  if (name == kDailyCategory) {
    EnableNavigation(nameCategoryText ? nameCategoryText->node() : nullptr, true);
    EnableNavigation(SeeAllButton, true);
  }
  if (SeeAllButton) SeeAllButton->SetActive(true);
  // The flag is cleared only once the name is really written, so a tile without nameText keeps it
  // set. Later calls still change categoryInfo and the logo.
  if (SetupNameCategories && nameText) {
    nameText->text = name;
    SetupNameCategories = false;
  }
  // Must come after the see-all is switched on above, or the hidden category would show it again.
  if (name == kHiddenCategory) {
    for (Node* part : {line1cat, nameText ? nameText->node() : nullptr, SeeAllButton,
                       logoCategory ? logoCategory->node() : nullptr}) {
      if (part) part->SetActive(false);
    }
  }
}

void CategoryListItem::OnClicked() {
  // A tap before Setup, or with no callback attached, does nothing.
  if (!OnCategoryListItemClicked || !categoryInfo) return;
  UIController* ui = UIController::Instance(world());
  Navigator* navigator = Navigator::Instance(world());
  if (!ui || !navigator) {
    Log::Debug("category tile: the menus are not set up");
    return;
  }
  if (categoryInfo->displayName == kDailyCategory) {
    EnableNavigation(nameCategoryText ? nameCategoryText->node() : nullptr, true);
    EnableNavigation(SeeAllButton, true);
  }
  OpenLibrary(*ui, *navigator, *categoryInfo, textLibrary, OnCategoryListItemClicked);
}

void CategoryListItem::OpenLibrary(UIController& ui, Navigator& navigator, const CategoryInfo& category,
                                   Text* libraryTitle,
                                   const std::function<void(const CategoryInfo&)>& clicked) {
  // Compares the name again because the caller may be a picture tile's see-all, not a category
  // tile.
  const bool daily = category.displayName == kDailyCategory;
  // The daily pictures come back to their feed, once the game has one; until
  // then their library is a library like any other, with the daily place.
  const bool feed = daily && navigator.GetMenuScreen(UIController::DailyMenuScreenId);
  if (feed) {
    // The daily place, shown in the library's panel.
    navigator.Go(Place::Daily, UIController::LibraryMenuScreenId);
  } else {
    navigator.Go(Place::Library);
  }
  if (clicked) clicked(category);
  PictureLists::SetCellSize(ui.lists().LibraryGrid());
  // Both branches end on the library panel; they differ in the place given to the navigator.
  navigator.SlideTo(UIController::LibraryMenuScreenId);
  if (!libraryTitle) libraryTitle = ui.lists().LibraryTitle();
  if (libraryTitle) libraryTitle->text = category.displayName;
  if (feed) ui.changeDailyVisionOn();
}

std::vector<std::string> CategoryListItem::Validate() const {
  WiringCheck check("CategoryListItem");
  // Only an empty list counts as missing; null entries inside it pass here and are skipped in
  // Setup.
  check.Required("mas", !mas.empty());
  check.Required("logoCategory", logoCategory);
  check.Required("nameText", nameText);
  check.Required("SeeAllButton", SeeAllButton);
  check.Required("categoryListHeader", categoryListHeader);
  check.Optional("nameCategoryText", nameCategoryText);
  check.Optional("line1cat", line1cat);
  check.Optional("textLibrary", textLibrary);
  return check.missing();
}

// Covers the references to the tile's own parts. textLibrary is left out because it points at the
// library screen's title, outside the tile.
void CategoryListItem::RemapReferences(const CloneMap& map) {
  map.Remap(logoCategory);
  map.Remap(nameText);
  map.Remap(SeeAllButton);
  map.Remap(nameCategoryText);
  map.Remap(categoryListHeader);
  map.Remap(line1cat);
}

void DeleteEmptyCategory::RemoveCategory() {
  if (!container) return;
  const auto& children = container->children();
  // Compared as signed numbers, so a negative countCategory is not turned into a huge one; it then
  // removes every child. With 15 kept out of 18 children, indexes 15, 16 and 17 are destroyed.
  if (int(children.size()) <= countCategory) return;
  for (size_t i = size_t(std::max(0, countCategory)); i < children.size(); ++i) {
    children[i]->Destroy();
  }
}

// The daily row shows when its next picture comes instead of a see-all: the
// daily pictures are seen one a day, not browsed.
void CategoryCountdown::Start() {
  // The front tile is taken as the daily one without checking its name, so the daily category has
  // to come first. With no tiles yet, only references set beforehand are used.
  if (menus && !menus->lists().CategoryTiles().empty()) {
    CategoryListItem* daily = menus->lists().CategoryTiles().front();
    if (!seeAll) seeAll = daily->SeeAllButton;
    if (!dailyCountdown) dailyCountdown = daily->node()->Find("countdown");
  }
  // CategoryListItem::Setup switches the see-all on, so it has to run before this; a later Setup
  // of the daily tile would bring the control back beside the countdown.
  if (seeAll) seeAll->SetActive(false);
  if (dailyCountdown) dailyCountdown->SetActive(true);
}

}  // namespace tinto
