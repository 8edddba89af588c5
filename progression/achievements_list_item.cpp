// One achievements row; see achievements_list_item.h.
#include "progression/achievements_list_item.h"

#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/store/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/achievements_controller.h"

namespace tinto {
namespace {

// Runs one row through three stored states: 0 is open, 2 is reached with its prize waiting, 1 is
// collected. Start compares the counter with the threshold and moves an open row to 2 through
// ChangeNotification; a delayed routine then reads the state again and places the row. A tap pays
// out only while the badge is active, and sets state 1. The tutorial row is placed by its own
// stored prize flag instead.
constexpr int kTop = 0;
// Past the last row: the end of the list, in the order the rows get there.
constexpr int kEnd = 100;
constexpr int kVeryEnd = 101;

}  // namespace

AchievementsController* AchievementsListItem::controller() const {
  return AchievementsController::Instance(world());
}

bool AchievementsListItem::IsTutorialRow() const {
  return idAchievement == AchievementsController::kTutorialAchievement;
}

bool AchievementsListItem::TutorialPrizeCollected() const {
  const Host* h = host();
  return h && h->prefs && h->prefs->GetInt(PrefKeys::TutorialPrize) != 0;
}

// A copy starts with the template's pointers; without this mapping, filling one row would write
// into the template's texts and images.
void AchievementsListItem::RemapReferences(const CloneMap& map) {
  map.Remap(inProgressText);
  map.Remap(borderText);
  map.Remap(nameAchievements);
  map.Remap(priceText);
  map.Remap(achievementsImage);
  map.Remap(doneImage);
  map.Remap(notificationImage);
}

void AchievementsListItem::ShowCollected(int childPosition) {
  if (notificationImage) notificationImage->SetActive(false);
  if (achievementsImage) achievementsImage->color = Color(1.0f, 1.0f, 1.0f, 0.5f);
  node()->SetSiblingIndex(childPosition);
}

void AchievementsListItem::Start() {
  AchievementsController* ac = controller();
  if (!done && number >= border) {
    ChangeNotification();
    // ChangeNotification has just turned the badge on, and it leaves state 1 alone, so a collected
    // row must have its badge hidden again here.
    if (ac && ac->State(idAchievement) == 1 && notificationImage) notificationImage->SetActive(false);
    done = true;
  }
  if (IsTutorialRow()) {
    if (TutorialPrizeCollected()) {
      ChangeNotification();
      if (notificationImage) notificationImage->SetActive(false);
      if (achievementsImage) achievementsImage->color = Color(1.0f, 1.0f, 1.0f, 0.5f);
      StartRoutine(PlaceTutorialLast());
    } else {
      node()->SetSiblingIndex(kTop);
    }
  }
  if (inProgressText) inProgressText->text = std::to_string(number);
  StartRoutine(PlaceRow());
}

Routine AchievementsListItem::PlaceTutorialLast() {
  co_await Seconds(kTutorialPlaceDelaySeconds);
  node()->SetSiblingIndex(kEnd);
}

Routine AchievementsListItem::PlaceRow() {
  co_await Seconds(kPlaceDelaySeconds);
  AchievementsController* ac = controller();
  // Read after the wait, so a prize collected during that second already counts as 1 and the row
  // goes to the end. Without a controller, a category row keeps its place.
  const int state = ac ? ac->State(idAchievement) : 0;
  if (state == 1) {
    ShowCollected(kVeryEnd);
  } else if (state == 2 && !IsTutorialRow()) {
    // The tutorial row's reached state waits for no prize (the tutorial gave
    // it), so it raises no badge.
    ChangeNotification();
    // Rows that get here later push earlier ones down, so the last waiting row placed stands
    // first.
    node()->SetSiblingIndex(kTop);
    if (ac) ac->OnNotification();
  }
  if (IsTutorialRow()) {
    if (TutorialPrizeCollected()) {
      ChangeNotification();
      // Has to follow ChangeNotification, which shows the badge that this call hides.
      ShowCollected(kEnd);
    } else {
      node()->SetSiblingIndex(kTop);
    }
  }
}

void AchievementsListItem::ChangeNotification() {
  // Only 0 becomes 2; a collected row never returns to waiting, so its prize cannot be reopened
  // from here.
  if (AchievementsController* ac = controller(); ac && ac->State(idAchievement) == 0) {
    ac->SetState(idAchievement, 2);
  }
  if (notificationImage) notificationImage->SetActive(true);
  if (doneImage) doneImage->SetActive(true);
  if (inProgressText) inProgressText->node()->SetActive(false);
  if (borderText) borderText->node()->SetActive(false);
}

void AchievementsListItem::onClick() {
  AchievementsController* ac = controller();
  if (notificationImage && notificationImage->activeSelf()) {
    // Hides the badge before the prize is paid, so the next tap fails the check above and pays
    // nothing.
    ShowCollected(kVeryEnd);
    if (ac) {
      ac->getPrize(bonusNumber, bonus);
      ac->SetState(idAchievement, 1);
    }
  }
  if (IsTutorialRow() && !TutorialPrizeCollected() && ac) {
    if (ac->startTutorial) {
      ac->startTutorial();
    } else {
      Log::Debug("AchievementsListItem: the tutorial cannot start again here (none is set up)");
    }
  }
  if (ac) ac->CheckNotification();
}

}  // namespace tinto
