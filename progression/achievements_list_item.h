// One row of the achievements list: its title, its prize, how far its
// counter has come, an icon, a tick once reached and a badge while its prize
// waits. Rows reorder themselves a second after they start: waiting prizes
// (and the unfinished tutorial) go to the top, collected ones to the end.
// Tapping a row with a waiting prize collects it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace tinto {

class Image;
class Text;
class AchievementsController;

class AchievementsListItem : public Component {
  TINTO_COMPONENT(AchievementsListItem)

 public:
  // Seconds after start-up before the row takes its place.
  static constexpr double kPlaceDelaySeconds = 1.0;
  static constexpr double kTutorialPlaceDelaySeconds = 0.5;

  // ---- the row's parts, set by the screen configuration on the template

  Text* inProgressText = nullptr;   // the counter's value
  Text* borderText = nullptr;       // "/" + threshold
  Text* nameAchievements = nullptr; // title
  Text* priceText = nullptr;        // prize line
  Image* achievementsImage = nullptr;
  Node* doneImage = nullptr;
  Node* notificationImage = nullptr;

  // ---- what the row stands for, set when the list is built

  bool done = false;
  int idAchievement = 0;
  int idCategory = 0;
  int number = 0;
  int border = 0;
  int bonusNumber = 0;
  int bonus = 0;

  // Bound to the row's button.
  void onClick();
  // Marks the row reached: its prize waits (if it was open) and the tick and
  // badge show instead of the progress.
  void ChangeNotification();

  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override;

 private:
  AchievementsController* controller() const;
  bool IsTutorialRow() const;
  bool TutorialPrizeCollected() const;
  // Faded icon and the end of the list: a collected row.
  void ShowCollected(int childPosition);
  Routine PlaceRow();
  Routine PlaceTutorialLast();
};

}  // namespace tinto
