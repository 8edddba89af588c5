// LoadingManager: the loading overlay; see loading_manager.h.
#include "services/loading_manager.h"

#include "platform/core/log.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"

namespace tinto {

void LoadingManager::activeLoadingPopup() {
  startTime = 0.0;
  StopAllRoutines();
  StartRoutine(ShowAfterDelay());
}

Routine LoadingManager::ShowAfterDelay() {
  co_await Seconds(kShowDelay);
  // The frame's own time starts the count, so it is never 0 while counting.
  startTime = Time::deltaTime();
  if (!Loading) {
    Log::Debug("LoadingManager: Loading is not set");
    co_return;
  }
  const bool onColoringScreen = gameScreen && gameScreen->activeInHierarchy();
  Loading->SetActive(!onColoringScreen);
}

void LoadingManager::Hide() {
  StopAllRoutines();
  startTime = 0.0;
  if (Loading) Loading->SetActive(false);
}

void LoadingManager::onClick() {
  if (startTime > waitTime) Hide();
}

void LoadingManager::FixedUpdate() {
  if (startTime != 0.0) startTime += Time::deltaTime();
}

}  // namespace tinto
