// The touch surface of the coloring screen. Raw pointer events on the area
// become one of five gestures: a tap (reported as a click), a one-finger pan,
// a two-finger pinch zoom, and a press held still that turns into a drag for
// coloring many cells in one stroke. The mouse wheel zooms around the
// pointer; keys zoom and pan through ZoomBy and PanBy. The area moves and scales its content
// node, keeps it covering the visible area (or centered while it is smaller),
// and can animate a zoom in to or out from a point of the picture.
//
// It knows nothing about pictures: the coloring screen subscribes to the six
// callbacks and decides what a click or a drag means. Positions handed out are
// screen positions (layout units of the canvas, y up), like pointer events.
//
// Configuration: `content` must be a child of the area's node, anchored at the
// area's center with a centered pivot; its uniform scale is the zoom and its
// anchored position is the pan offset.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>

#include "platform/core/vec.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"
#include "platform/scene/input.h"
#include "platform/scene/rect_layout.h"

namespace tinto {

class Node;

class PictureScrollArea : public Component,
                          public Wired,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IPointerCancelHandler,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IScrollHandler {
  TINTO_COMPONENT(PictureScrollArea)

  enum class State { None, Click, Drag, Pinch, Move };

  struct Pointer {
    int id = 0;
    Vec2 position;
  };

  // A gesture uses one or two fingers; further fingers are ignored.
  static constexpr size_t kMaxPointers = 2;
  static constexpr double kZoomDurationMs = 400.0;

  Node* content = nullptr;
  float minZoom = 0.5f;
  float maxZoom = 1.5f;
  // Zoom change per layout unit of change in the distance between two fingers.
  float zoomScale = 0.001f;
  // Zoom factor per notch of the mouse wheel (and per press of a zoom key).
  float wheelZoomFactor = 1.15f;
  // Seconds a press must stay still before it becomes a drag; 0 turns drags off.
  float delayTillDrag = 1.0f;

  std::function<void(Vec2)> OnClick;
  std::function<void(Vec2)> OnZoom;
  std::function<void(Vec2)> OnMove;
  std::function<void(Vec2)> OnDragStart;
  std::function<void(Vec2)> OnDragged;
  std::function<void()> OnDragEnd;

  float MinZoom() const { return minZoom; }
  void SetMinZoom(float zoom) { minZoom = zoom; }
  float MaxZoom() const { return maxZoom; }
  void SetMaxZoom(float zoom) { maxZoom = zoom; }
  // The content's x scale; setting it scales the content to (z, z, 1).
  float CurrentZoom() const;
  void SetCurrentZoom(float zoom);
  // The visible area: the scroll area's own rectangle.
  RectLayout& RectT() const;

  // Zoom 1 and no pan offset; the gesture state is left alone. A running zoom
  // animation stops, since it would otherwise undo the reset on its next frame.
  void ResetObj();

  // Animated zoom to maxZoom (minZoom) that brings a content point to the
  // center of the area. position is in the content's coordinates at zoom 1,
  // relative to its center. Ignored while disabled or while one runs.
  void ZoomInOnPosition(Vec2 position);
  void ZoomOutPosition(Vec2 position);

  // Scales the content by factor (within the zoom limits) around a screen
  // point, which keeps the content point under it in place, as a pinch does.
  // Ignored while disabled, while a gesture holds fingers or an animated
  // zoom runs.
  void ZoomAround(Vec2 screenPoint, float factor);
  // The same around the area's center.
  void ZoomBy(float factor);
  // Moves the content by offset layout units, kept covering the area.
  void PanBy(Vec2 offset);

  // Releases every recorded pointer as if its finger had been lifted.
  void CancelAllPointers();

  State state() const { return gesture_.state; }
  std::span<const Pointer> pointers() const {
    return {gesture_.pointers.data(), gesture_.pointerCount};
  }
  bool zoomingInOnPosition() const { return zoom_.running; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerCancel(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  // The wheel zooms around the pointer: away from the player zooms in.
  void OnScroll(const PointerEvent& event) override;

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override;
  void Start() override { Validate(); }
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnPause(bool paused) override;

 private:
  bool Accepting() const;
  Pointer* FindPointer(int id);
  bool RemovePointer(int id);
  bool AddPointer(const PointerEvent& event);
  // Where a recorded finger is now: its current touch, which also follows
  // movements too small to start a drag, else its last recorded position.
  Vec2 LivePosition(const Pointer& pointer) const;
  float PinchDistance() const;
  Vec2 ContentScreenPosition() const;

  void HandlePointerUp(int id, Vec2 position);
  void UpdateMove();
  void FlushPinch();
  void UpdatePinch();
  void KeepInScrollArea();
  void ResetStartingValues();
  void StartZoomAnimation(Vec2 position, float zoom);
  void StepZoomAnimation();
  void FireZoom();
  double NowMs() const;

  // The gesture in progress; a copy of the component starts without one.
  struct Gesture {
    State state = State::None;
    std::array<Pointer, kMaxPointers> pointers{};
    size_t pointerCount = 0;
    Vec2 moveOffset;
    float lastPinchDist = 0.0f;
    float timeTillDrag = 0.0f;
    bool hasFirstDragHappened = false;
    bool pinchPending = false;  // a pinch finger moved since the last step
  };
  struct ZoomAnimation {
    bool running = false;
    double startMs = 0.0;
    Vec2 fromPosition;
    Vec2 toPosition;
    Vec2 fromScale;
    float toScale = 1.0f;
  };

  Gesture gesture_;
  ZoomAnimation zoom_;
};

}  // namespace tinto
