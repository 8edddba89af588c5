// A scroll view moves its content inside a viewport by dragging, the wheel
// and inertia. When let go, the content keeps its velocity and slows down
// by decelerationRate per second (0.135: 13.5 % of the speed is left after
// one second). The glide ends as a phone's scroll view does: a speed below
// stopSpeed (one layout unit per second) is no speed, and a finger that
// rested before it let go leaves none. Elastic movement lets the content be pulled past its bounds
// and springs it back over about `elasticity` seconds; clamped movement
// stops it at the bounds. normalizedPosition is (0, 0) with the content's
// lower-left corner at the viewport's and (1, 1) at the upper-right.
//
// A one-way scroll view hands drags that go mostly across its direction to
// the nearest scroll view above it, so a sideways row inside a vertical list
// lets the list be dragged from the row; the wheel turned across it goes to
// that list too.
#pragma once

#include "platform/core/rect.h"
#include "platform/core/vec.h"
#include "platform/scene/input.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace tinto {

class Node;

class ScrollView : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  TINTO_COMPONENT(ScrollView)

  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollView() { ReceiveLayoutPass(); }

  Node* content = nullptr;
  // The visible area; this component's node when null.
  Node* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Layout units per second below which the content counts as stopped.
  float stopSpeed = 1.0f;
  // Layout units moved per unit of wheel delta.
  float scrollSensitivity = 1.0f;
  // Hand drags across a one-way view to the scroll view above it.
  bool forwardCrossDrags = true;
  // Layout units per second.
  Vec2 velocity;
  Event<Vec2> onValueChanged;

  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  void StopMovement() { velocity = {}; }
  bool dragging() const { return dragging_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Update() override;
  void OnLayout() override;
  void OnDisable() override;

 private:
  Node* Viewport() const;
  // The content's bounds and the viewport's, both in the local units of the
  // content's parent (where anchoredPosition lives). Content smaller than
  // the view counts as view-sized, aligned by its pivot.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  Vec2 ParentLocal(Vec2 screen) const;
  // How far the content must move to be back inside the bounds.
  Vec2 CalculateOffset(Vec2 delta) const;
  void MoveContent(Vec2 anchoredPosition);
  void NotifyIfMoved();
  static float RubberDelta(float overStretching, float viewSize);
  static float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt);

  ScrollView* forwardedTo_ = nullptr;  // the outer view taking the current drag
  bool dragging_ = false;
  int dragPointer_ = -1;
  Vec2 pointerStartLocal_;
  Vec2 contentStartPosition_;
  Vec2 prevPosition_;
  double lastFingerMove_ = 0.0;  // frame time of the drag's latest move
  Vec2 lastNotified_{-1e30f, -1e30f};
};

}  // namespace tinto
