// LoadingConteroller: the loader; see loading_conteroller.h.
#include "services/loading_conteroller.h"

#include "platform/core/log.h"

namespace tinto {

// Starts a routine that waits and then hands the main scene's name to the loadScene callback, or
// logs when none is set.
void LoadingConteroller::Start() { StartRoutine(LoadMainScene()); }

Routine LoadingConteroller::LoadMainScene() {
  co_await Seconds(waitSeconds);
  if (!loadScene) {
    Log::Debug("LoadingConteroller: loadScene is not set");
    co_return;
  }
  loadScene(kMainScene);
}

}  // namespace tinto
