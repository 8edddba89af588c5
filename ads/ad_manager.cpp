// AdManager: power-up videos; see ad_manager.h.
#include "ads/ad_manager.h"

#include "game/game_controller.h"
#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/text.h"
#include "popups/popup_controller.h"
#include "services/loading_manager.h"
#include "services/no_connection_notice.h"

namespace tinto {
namespace {

// The popup's amount is the sixth element of its content.
constexpr size_t kAmountChild = 5;

// Returns null when any link of the chain is missing, so callers test one pointer.
RewardedVideo* Videos(Host* host) {
  return host && host->device ? host->device->rewardedVideo : nullptr;
}

}  // namespace

// An unknown id gives an empty string, not null, because ShowGetPopup builds a std::string from
// the result.
const char* AdManager::PopupId(int id) {
  switch (id) {
    case 1: return "bonus_bombs";
    case 2: return "bonus_wands";
    case 3: return "bonus_zooms";
    default: return "";
  }
}

void AdManager::Start() {
  RewardedVideo* videos = Videos(host());
  if (!videos) {
    Log::Debug("AdManager: no rewarded-video service");
    return;
  }
  videos->Initialize(appKey);
  videos->Load();
}

void AdManager::ShowPowerUpVideo(int id) {
  Host* h = host();
  Network* network = h && h->device ? h->device->network : nullptr;
  PopupController* popups = PopupController::Instance(world());
  // Tested before the video service, so an offline player gets the popup even when there is no
  // service. A missing network object counts as offline.
  if (!network || !network->IsReachable()) {
    if (popups) popups->Show("not_reachable");
    return;
  }
  if (!Videos(h)) {
    Log::Debug("AdManager: no rewarded-video service");
    return;
  }
  if (LoadingManager* loading = LoadingManager::Instance(world())) loading->activeLoadingPopup();
  // A new offer replaces a wait that never got its video.
  StopAllRoutines();
  StartRoutine(WaitForVideo(id));
}

Routine AdManager::WaitForVideo(int id) {
  RewardedVideo* videos = Videos(host());
  // Carries the offer past the end of this coroutine: ShowGetPopup reads it later, from
  // FixedUpdate, to choose the popup.
  Id = id;
  videos->Load();
  co_await Until([videos] { return videos->IsReady(); });
  isAdvertisingStart = true;
  if (!videos->IsReady()) co_return;
  videos->Show({});
  videos->Load();
  // Runs as soon as Show returns. Id 2, for example, adds three wands; without a game controller,
  // or with another id, nothing is added.
  if (GameController* gc = GameController::Instance(world())) {
    switch (id) {
      case 3: gc->powerUps().AddPrize(PowerUp::Zoom, kVideoPrize); break;
      case 2: gc->powerUps().AddPrize(PowerUp::Wand, kVideoPrize); break;
      case 1: gc->powerUps().AddPrize(PowerUp::Bomb, kVideoPrize); break;
      default: break;
    }
  }
  if (NoConnectionNotice* notice = NoConnectionNotice::Instance(world())) notice->ShowPanel(false);
}

// The argument is ignored, so pause and resume act alike. Only flags change here; the overlay and
// popup work waits for the next FixedUpdate.
void AdManager::OnPause(bool) {
  isAdvertisingStart = false;
  isCanPlayAdvertising = true;
}

// Runs once per raised flag: several notices before one tick still lead to a single ShowGetPopup
// call.
void AdManager::FixedUpdate() {
  if (!isCanPlayAdvertising) return;
  if (LoadingManager* loading = LoadingManager::Instance(world())) loading->Hide();
  ShowGetPopup();
  isCanPlayAdvertising = false;
}

void AdManager::ShowGetPopup() {
  const std::string popupId = PopupId(Id);
  // Cleared before the early returns, so a reward is confirmed at most once, even when its popup
  // is not found.
  Id = 0;
  if (popupId.empty()) return;
  PopupController* popups = PopupController::Instance(world());
  Popup* popup = popups ? popups->GetPopupById(popupId) : nullptr;
  if (!popup) {
    Log::Debug("AdManager: no popup '", popupId, "'");
    return;
  }
  Node* content = popup->GetUiContainer();
  // Index 5 needs at least six children. With five, amount stays null and the popup still opens,
  // its text unchanged.
  Text* amount = content && content->children().size() > kAmountChild
                     ? content->children()[kAmountChild]->GetComponent<Text>()
                     : nullptr;
  if (amount) {
    amount->text = "x" + std::to_string(kVideoPrize);
  } else {
    Log::Debug("AdManager: popup '", popupId, "' has no amount text as its sixth element");
  }
  popups->Show(popupId);
}

}  // namespace tinto
