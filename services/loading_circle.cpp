// LoadingCircle: the spinner; see loading_circle.h.
#include "services/loading_circle.h"

#include <cmath>

#include "platform/loop/time.h"
#include "platform/scene/node.h"

namespace tinto {

void LoadingCircle::Update() {
  // Kept within one turn so a spinner left running for hours stays exact.
  angle_ = std::fmod(angle_ + rotateSpeed * Time::deltaTime(), 360.0f);
  node()->localRotation = angle_;
}

}  // namespace tinto
