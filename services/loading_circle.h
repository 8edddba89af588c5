// The spinner of the loading overlay: turns its node (counter-clockwise, about
// its pivot) at rotateSpeed degrees a second, on frame time, for as long as
// it is active.
#pragma once

#include "platform/scene/component.h"

namespace tinto {

class LoadingCircle : public Component {
  TINTO_COMPONENT(LoadingCircle)

  float rotateSpeed = 200.0f;

  // The turn so far, in degrees from 0 up to 360.
  float angle() const { return angle_; }

 protected:
  void Update() override;

 private:
  float angle_ = 0.0f;
};

}  // namespace tinto
