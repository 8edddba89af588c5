// What every drawn element has: a color, a tint that widgets like Button set
// on top of it (the drawn color is color * tint), and whether it catches
// pointers. Drawing itself is the renderer's job.
#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace tinto {

class Graphic : public Component {
 public:
  Color color = Color::White();
  Color tint = Color::White();
  bool raycastTarget = true;

  bool TakesPointers() const override {
    return raycastTarget || Component::TakesPointers();
  }
  Color drawColor() const { return color * tint; }
};

}  // namespace tinto
