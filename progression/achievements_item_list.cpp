// Building the achievements list; see achievements_item_list.h.
#include "progression/achievements_item_list.h"

#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/achievements_list_item.h"

namespace tinto {

// Fills a container with copies of one row template: a row for each category and tier, then the
// tutorial row. Titles, thresholds and prizes come from the controller, progress from the counters
// in the preferences store. A copy gets its values before it is made active, so its own start-up
// can judge them. A build sets `first`, which keeps Start from building again and makes later
// builds destroy the tagged rows before adding new ones.
void AchievementsItemList::Start() {
  if (!first && AchievementsContainer) UpdateAchievementsItemList();
}

void AchievementsItemList::UpdateAchievementsItemList() {
  // A failed check returns before anything changes, so `first` and the rows of an earlier build
  // stay as they were.
  if (!rowTemplate || !AchievementsContainer || !rowTemplate->GetComponent<AchievementsListItem>()) {
    Log::Debug("AchievementsItemList: rowTemplate (with an AchievementsListItem) and "
               "AchievementsContainer must be set; no list is built");
    return;
  }
  if (first) {
    for (Node* row : world()->FindAllWithTag(kRowTag)) row->Destroy();
  }
  first = true;
  const Prefs* prefs = host() ? host()->prefs : nullptr;
  for (int j = 0; j < AchievementsController::kCategories * AchievementsController::kTiers; ++j) {
    const AchievementRow row = AchievementsController::CategoryRow(j, numberNameText, numberBonuses);
    AddRow(row, prefs ? prefs->GetInt(row.counterKey) : 0, size_t(row.idCategory));
  }
  AddRow(AchievementsController::TutorialRow(), 0, kTutorialIcon);
  if (AchievementsController* ac = AchievementsController::Instance(world())) ac->CheckNotification();
}

void AchievementsItemList::AddRow(const AchievementRow& row, int number, size_t icon) {
  Node* copy = Instantiate(rowTemplate, AchievementsContainer);
  copy->tag = kRowTag;
  copy->name = "achievement_" + std::to_string(row.idAchievement);
  AchievementsListItem* item = copy->GetComponent<AchievementsListItem>();
  item->idAchievement = row.idAchievement;
  item->idCategory = row.idCategory;
  item->border = row.border;
  item->bonusNumber = row.bonusNumber;
  item->bonus = row.bonus;
  item->number = number;
  // The row's own Start compares number with border only while this is false, and sets it once the
  // threshold is reached.
  item->done = false;
  if (item->nameAchievements) item->nameAchievements->text = row.nameAchievements;
  if (item->priceText) item->priceText->text = row.priceText;
  if (item->borderText) item->borderText->text = row.borderText;
  if (item->inProgressText) item->inProgressText->text = std::to_string(number);
  // An index past the end keeps the template's sprite; the tutorial row's 15 needs at least 16
  // entries.
  if (item->achievementsImage && icon < ImageOfAchievements.size()) {
    item->achievementsImage->sprite = ImageOfAchievements[icon];
  }
  // A copied button keeps the template's listeners; each row answers for itself.
  if (Button* button = copy->GetComponent<Button>()) {
    button->onClick.RemoveAllListeners();
    // The listener holds a bare pointer, which works because item and button sit on the same copy.
    button->onClick.AddListener([item] { item->onClick(); });
  }
  copy->SetActive(true);
}

}  // namespace tinto
