// AchievementsBonusX2: the achievement video; see achievements_bonus_x2.h.
#include "ads/achievements_bonus_x2.h"

#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "services/loading_manager.h"

namespace tinto {

// A click becomes one wait for a video: the coroutine shows it, takes down the overlay and the
// popups, then calls afterVideo. Without a video service afterVideo runs at once and no overlay
// appears.
void AchievementsBonusX2::onClick() {
  Host* h = host();
  if (!h || !h->device || !h->device->rewardedVideo) {
    Log::Debug("AchivementsBonusX2: no rewarded-video service");
    if (afterVideo) afterVideo();
    return;
  }
  if (LoadingManager* loading = LoadingManager::Instance(world())) loading->activeLoadingPopup();
  // A second click drops the earlier wait, so two waits cannot both show a video and both call
  // afterVideo.
  StopAllRoutines();
  StartRoutine(WaitForVideo());
}

Routine AchievementsBonusX2::WaitForVideo() {
  RewardedVideo* videos = host()->device->rewardedVideo;
  videos->Load();
  co_await Until([videos] { return videos->IsReady(); });
  if (videos->IsReady()) {
    videos->Show({});
    videos->Load();
  }
  if (LoadingManager* loading = LoadingManager::Instance(world())) loading->Hide();
  Hide();
  if (afterVideo) afterVideo();
}

void AchievementsBonusX2::Hide() {
  // Which popup was open is not tracked, so all three are closed; unset ones are skipped.
  for (Node* popup : {bombPrizePopup, zoomPrizePopup, wandPrizePopup}) {
    if (popup) popup->SetActive(false);
  }
}

}  // namespace tinto
