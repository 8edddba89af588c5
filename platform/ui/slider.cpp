// Slider: value, clamping, and following the pointer.
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace tinto {

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// Sorting the limits lets minValue exceed maxValue, since std::clamp needs lo <= hi. NaN is
// replaced first because clamping would let it through. value_ is stored and the visuals refreshed
// before the callback, so a listener reads the new state.
void Slider::Set(float v, bool notify) {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. A reversed range works because both signs flip: from 10 to
  // 0, value 2 gives -8 / -10 = 0.8.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (fillRect) {
    fillRect->rect.anchorMin = {0.0f, 0.0f};
    fillRect->rect.anchorMax = {t, 1.0f};
  }
  if (handleRect) {
    handleRect->rect.anchorMin = {t, 0.0f};
    handleRect->rect.anchorMax = {t, 1.0f};
  }
}

void Slider::SetFromScreen(Vec2 screen) {
  const Rect r = node()->rect.rect();
  if (r.width <= 0.0f) return;
  const Vec2 local = node()->rect.ScreenToLocal(screen);
  // Subtracting xMin measures from the left edge wherever the local origin lies: xMin -100, width
  // 200 and local x 50 give 0.75. Clamping holds the end value when a drag leaves the rect.
  SetNormalizedValue(std::clamp((local.x - r.xMin()) / r.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& event) {
  if (interactable) SetFromScreen(event.position);
}

void Slider::OnBeginDrag(const PointerEvent& event) {
  if (interactable) SetFromScreen(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (interactable) SetFromScreen(event.position);
}

void Slider::RemapReferences(const CloneMap& map) {
  map.Remap(fillRect);
  map.Remap(handleRect);
}

}  // namespace tinto
