// Button: press tint and clicks.
#include "platform/ui/button.h"

#include "platform/scene/node.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/graphic.h"

namespace tinto {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Graphic* Button::Target() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  return targetGraphic;
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && AlphaGroup::Interactable(node());
}

// The group check walks the parents, so it is left to the moments a pointer
// arrives; the per-frame tint only looks at the button's own flag.
void Button::Update() {
  if (Graphic* g = Target()) g->tint = !interactable ? disabledTint : pressed_ ? pressedTint : normalTint;
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  if (Graphic* g = Target()) g->tint = pressedTint;
}

void Button::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  if (Graphic* g = Target()) g->tint = interactable ? normalTint : disabledTint;
}

void Button::OnPointerCancel(const PointerEvent& event) { OnPointerUp(event); }

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

void Button::RemapReferences(const CloneMap& map) { map.Remap(targetGraphic); }

}  // namespace tinto
