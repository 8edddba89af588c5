// GameController: the music popup, the recommend-app share and the coloring
// flow's no-connection panel.
#include "model/game_controller.h"

#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"

namespace tinto {

void GameController::OpenMusicPopup() {
  if (!musicPopup || !musicPopupContainer) {
    Log::Debug("GameController: musicPopup or musicPopupContainer is not set");
    return;
  }
  musicPopupContainer->rect.anchoredPosition.x = musicPopupContainerPosition;
  musicPopup->SetActive(true);
}

std::string GameController::RecommendationText(const std::string& storePage) {
  return "Try Tinto -  Color by Number game: " + storePage + " It's great! \xF0\x9F\x98\x8A";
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
  if (netConnectionPanel12) netConnectionPanel12->SetActive(true);
}

void GameController::DisabledPanelNetConnection() {
  if (netConnectionPanel12) netConnectionPanel12->SetActive(false);
}

}  // namespace tinto
