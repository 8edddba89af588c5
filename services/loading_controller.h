// The loader: the first thing the game shows. It waits a second, then asks
// for the main scene "Main_Categories" through loadScene, which the app sets
// to the builder of the game's screens.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace tinto {

class LoadingController : public Component {
  TINTO_COMPONENT(LoadingController)

  static constexpr const char* kMainScene = "Main_Categories";
  float waitSeconds = 1.0f;
  std::function<void(const std::string& scene)> loadScene;

 protected:
  void Start() override;

 private:
  Routine LoadMainScene();
};

}  // namespace tinto
