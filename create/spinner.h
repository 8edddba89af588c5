// A turning circle that says "working on it": the node turns clockwise at
// a steady speed while it is active.
#pragma once

#include "platform/loop/time.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace tinto {

class Spinner : public Component {
  TINTO_COMPONENT(Spinner)

  float degreesPerSecond = 300.0f;

 protected:
  void Update() override {
    float turn = node()->localRotation - degreesPerSecond * Time::deltaTime();
    if (turn <= -360.0f) turn += 360.0f;
    node()->localRotation = turn;
  }
};

}  // namespace tinto
