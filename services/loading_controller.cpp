// LoadingController: the loader; see loading_controller.h.
#include "services/loading_controller.h"

#include "platform/core/log.h"

namespace tinto {

// Starts a routine that waits waitSeconds, then passes kMainScene to loadScene; if that callback
// is unset, it only logs.
void LoadingController::Start() { StartRoutine(LoadMainScene()); }

Routine LoadingController::LoadMainScene() {
  co_await Seconds(waitSeconds);
  if (!loadScene) {
    Log::Debug("LoadingConteroller: loadScene is not set");
    co_return;
  }
  loadScene(kMainScene);
}

}  // namespace tinto
