// GameController: the music popup, the recommend-app share and the coloring
// flow's no-connection panel.
#include "game/game_controller.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"

namespace tinto {

void GameController::OpenMusicPopup() {
  Node* popup = serviceRefs.musicPopup;
  Node* container = serviceRefs.musicPopupContainer;
  if (!popup || !container) {
    Log::Debug("GameController: musicPopup or musicPopupContainer is not set");
    return;
  }
  // Only x is reset and y stays as laid out. It happens before the popup is activated, so it does
  // not appear first at an old position.
  container->rect.anchoredPosition.x = musicPopupContainerPosition;
  popup->SetActive(true);
}

std::string GameController::RecommendationText(const std::string& storePage) {
  return "Try Tinto - Color by Number game: " + storePage + " It's great! \xF0\x9F\x98\x8A";
}

void GameController::ShareAppButton() {
  Host* h = host();
  if (!h || !h->device || !h->device->share) {
    Log::Debug("GameController: no share service for the recommendation");
    return;
  }
  h->device->share->ShareText(RecommendationText(storePageUrl));
}

void GameController::EnabledPanelNetConnection() {
  if (Node* panel = serviceRefs.noConnectionPanel) panel->SetActive(true);
}

void GameController::DisabledPanelNetConnection() {
  if (Node* panel = serviceRefs.noConnectionPanel) panel->SetActive(false);
}

// Each notice takes the next number, and its routine hides the panel only if that number is still
// the latest. If notice 2 arrives while 1 is waiting, routine 1 wakes, finds 2 and leaves the
// panel up; routine 2 then closes it.
void GameController::ShowNoConnectionNotice() {
  EnabledPanelNetConnection();
  StartRoutine(HideNoConnectionNotice(++noConnectionNotices_));
}

// The number is taken by value, so it stays the same across the wait while noConnectionNotices_
// moves on.
Routine GameController::HideNoConnectionNotice(int notice) {
  co_await Seconds(kNoConnectionNoticeSeconds);
  // A later failure keeps the panel up for its own seconds.
  if (notice == noConnectionNotices_) DisabledPanelNetConnection();
}

}  // namespace tinto
