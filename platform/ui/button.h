// A button: clicks when a pointer goes down and up on it without starting a
// drag. While pressed it tints its target graphic (its own node's graphic
// unless set); a button that is not interactable, or sits under an
// AlphaGroup that is not interactable, shows the disabled tint and ignores
// pointers.
#pragma once

#include "platform/core/color.h"
#include "platform/scene/input.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace tinto {

class Graphic;

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerCancelHandler {
  TINTO_COMPONENT(Button)

  Event<> onClick;
  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  Color normalTint = Color::White();
  Color pressedTint = Color::RGBA8(200, 200, 200);
  Color disabledTint = Color::RGBA8(200, 200, 200, 128);

  bool pressed() const { return pressed_; }
  // interactable and every AlphaGroup above lets it be used.
  bool IsInteractable() const;
  // Clicks from code, as a tap would.
  void Press();

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerCancel(const PointerEvent& event) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Graphic* Target();
  bool pressed_ = false;
};

}  // namespace tinto
