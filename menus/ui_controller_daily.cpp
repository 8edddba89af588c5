// The menu controller's side of the daily feed: its screen on the way in
// and out.
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"

namespace tinto {

void UIController::changeDailyVisionOn() {
  if (Navigator* nav = navigator()) nav->DailyFeedShown(true);
  daily_.Setup();
  lists_.ShowFirstDailyTile();
}

// The daily feed's back: the library panel (the daily pictures' library of
// a game without the feed) slides away, the DAILY row refreshed; the
// navigator takes the player to the overview.
void UIController::ExitFromDailyCategory() {
  Navigator* nav = navigator();
  Node* library = nav ? nav->LibraryScreen() : nullptr;
  if (library && library->activeInHierarchy()) {
    if (ScreenTransitionController* switcher = screens()) switcher->HideScreen(library, true, true);
  }
  if (nav) nav->DailyFeedShown(false);
  lists_.UpdateRow(0, true);
}

bool UIController::PartsAnswers::FeedShown() const {
  const Navigator* nav = menus_->navigator();
  return nav && nav->place().dailyFeedShowing();
}

}  // namespace tinto
