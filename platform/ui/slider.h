// A slider: a value between minValue and maxValue set by pressing or
// dragging along its node's rect from left to right. fillRect (stretched
// from the left) and handleRect (anchored at the value) follow the value.
#pragma once

#include "platform/scene/input.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace tinto {

class Node;

class Slider : public Component,
               public IPointerDownHandler,
               public IDragHandler,
               public IBeginDragHandler {
  TINTO_COMPONENT(Slider)

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  Node* fillRect = nullptr;
  Node* handleRect = nullptr;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps (and rounds for wholeNumbers); notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Set(float v, bool notify);
  void SetFromScreen(Vec2 screen);
  void UpdateVisuals();

  float value_ = 0.0f;
};

}  // namespace tinto
