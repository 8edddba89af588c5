// The achievements list of the profile screen: 70 category rows built tier
// by tier (all fourteen categories at 10 finished pictures, then at 25, and
// so on) and the tutorial row last, each a copy of one row template. The
// menus own it and rebuild it through UpdateAchievementsItemList; the rows
// place themselves (see AchievementsListItem).
#pragma once

#include <array>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/sprite.h"
#include "progression/achievements_controller.h"

namespace tinto {

class AchievementsItemList : public Component {
  TINTO_COMPONENT(AchievementsItemList)

 public:
  // Every row carries this tag, so a rebuild finds the old ones.
  static constexpr const char* kRowTag = "achievements";
  // The tutorial row's icon.
  static constexpr size_t kTutorialIcon = 15;

  // Set by the screen configuration: an inactive row (an AchievementsListItem
  // with its parts) and the grid the copies go into.
  Node* rowTemplate = nullptr;
  Node* AchievementsContainer = nullptr;
  // Icon n for category row n, icon 15 for the tutorial row.
  std::vector<SpritePtr> ImageOfAchievements;
  std::array<int, AchievementsController::kTiers> numberNameText = AchievementsController::kThresholds;
  std::array<int, AchievementsController::kTiers> numberBonuses = AchievementsController::kPrizes;
  // The list has been built once.
  bool first = false;

  // Throws the old rows away and builds all 71 again from the counters.
  void UpdateAchievementsItemList();

 protected:
  // The list is built before the first frame once it has a container.
  void Start() override;

 private:
  void AddRow(const AchievementRow& row, int number, size_t icon);
};

}  // namespace tinto
