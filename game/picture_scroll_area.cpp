// The coloring screen's touch surface: gesture states, pan, pinch, the
// long-press drag, the bounds clamp and the animated zoom.
#include "game/picture_scroll_area.h"

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/loop/host.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"

namespace tinto {

namespace {

// Fifty float steps of 0.02 leave a trace above zero; without this slack a
// press held for exactly delayTillDrag would need one tick more.
constexpr float kTickRounding = 1e-4f;
// Layout units of scroll one notch of the desktop's wheel gives.
constexpr float kWheelUnitsPerNotch = 120.0f;

float ClampZoom(float zoom, float low, float high) {
  return std::clamp(zoom, low, std::max(low, high));
}

float EaseOut(float t) {
  const float rest = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - rest * rest * rest;
}

}  // namespace

// ---- configuration and plain operations

float PictureScrollArea::CurrentZoom() const { return content ? content->localScale.x : 1.0f; }

void PictureScrollArea::SetCurrentZoom(float zoom) {
  if (!content) return;
  content->localScale = {zoom, zoom, 1.0f};
}

RectLayout& PictureScrollArea::RectT() const { return node()->rect; }

void PictureScrollArea::ResetObj() {
  zoom_.running = false;
  if (!content) return;
  content->localScale = Vec3::One();
  content->rect.anchoredPosition = {0.0f, 0.0f};
}

void PictureScrollArea::RemapReferences(const CloneMap& map) { map.Remap(content); }

// A copy made from a live area starts without its fingers or animation.
void PictureScrollArea::Awake() {
  gesture_ = {};
  zoom_ = {};
}

bool PictureScrollArea::Accepting() const { return isActiveAndEnabled(); }

// ---- recorded pointers

PictureScrollArea::Pointer* PictureScrollArea::FindPointer(int id) {
  for (size_t i = 0; i < gesture_.pointerCount; ++i) {
    if (gesture_.pointers[i].id == id) return &gesture_.pointers[i];
  }
  return nullptr;
}

bool PictureScrollArea::RemovePointer(int id) {
  auto& g = gesture_;
  for (size_t i = 0; i < g.pointerCount; ++i) {
    if (g.pointers[i].id != id) continue;
    for (size_t j = i + 1; j < g.pointerCount; ++j) g.pointers[j - 1] = g.pointers[j];
    --g.pointerCount;
    return true;
  }
  return false;
}

bool PictureScrollArea::AddPointer(const PointerEvent& event) {
  auto& g = gesture_;
  if (g.pointerCount >= kMaxPointers || FindPointer(event.pointerId)) return false;
  g.pointers[g.pointerCount++] = {event.pointerId, event.position};
  return true;
}

Vec2 PictureScrollArea::LivePosition(const Pointer& pointer) const {
  if (const Host* h = host()) {
    for (const Touch& touch : h->touches()) {
      if (touch.pointerId == pointer.id) return touch.position;
    }
  }
  return pointer.position;
}

float PictureScrollArea::PinchDistance() const {
  if (gesture_.pointerCount < 2) return 0.0f;
  return Vec2::Distance(gesture_.pointers[0].position, gesture_.pointers[1].position);
}

Vec2 PictureScrollArea::ContentScreenPosition() const {
  return content ? content->worldPosition().xy() : Vec2{};
}

// ---- pointer handlers

void PictureScrollArea::OnPointerDown(const PointerEvent& event) {
  if (!Accepting()) return;
  auto& g = gesture_;
  switch (g.state) {
    case State::Click:
    case State::Move:
      if (!AddPointer(event)) return;
      g.state = State::Pinch;
      g.lastPinchDist = PinchDistance();
      break;
    case State::None:
      // Fingers still recorded here belong to a gesture a zoom animation
      // abandoned; a new gesture starts without them, so their late lift
      // cannot be taken for this finger's tap.
      g.pointerCount = 0;
      AddPointer(event);
      g.state = State::Click;
      g.timeTillDrag = delayTillDrag;
      break;
    case State::Drag:
    case State::Pinch:
      break;
  }
}

void PictureScrollArea::OnBeginDrag(const PointerEvent& event) {
  if (!Accepting() || !FindPointer(event.pointerId)) return;
  auto& g = gesture_;
  if (g.state == State::Pinch) {
    // A step still pending this frame measures from the previous step.
    if (!g.pinchPending) g.lastPinchDist = PinchDistance();
  } else if (g.state == State::Click) {
    g.state = State::Move;
    g.moveOffset = g.pointers[0].position - ContentScreenPosition();
  }
}

void PictureScrollArea::OnDrag(const PointerEvent& event) {
  if (!Accepting()) return;
  Pointer* pointer = FindPointer(event.pointerId);
  if (!pointer) return;
  pointer->position = event.position;
  switch (gesture_.state) {
    case State::Move:
      UpdateMove();
      if (OnMove && content) OnMove(content->localPosition().xy());
      break;
    case State::Pinch:
      gesture_.pinchPending = true;
      break;
    case State::Drag:
      gesture_.hasFirstDragHappened = true;
      if (OnDragged) OnDragged(event.position);
      break;
    case State::Click:
    case State::None:
      break;
  }
}

void PictureScrollArea::OnPointerUp(const PointerEvent& event) {
  if (!Accepting()) return;
  HandlePointerUp(event.pointerId, event.position);
}

void PictureScrollArea::OnPointerCancel(const PointerEvent& event) {
  if (!Accepting()) return;
  HandlePointerUp(event.pointerId, event.position);
}

void PictureScrollArea::HandlePointerUp(int id, Vec2 position) {
  if (!FindPointer(id)) return;
  FlushPinch();
  RemovePointer(id);
  auto& g = gesture_;
  switch (g.state) {
    case State::Click:
      g.state = State::None;
      if (OnClick) OnClick(position);
      break;
    case State::Drag:
      g.state = State::None;
      if (OnDragEnd) OnDragEnd();
      break;
    case State::Pinch:
      g.state = State::Move;
      ResetStartingValues();
      break;
    case State::Move:
      g.state = State::None;
      break;
    case State::None:
      break;
  }
}

void PictureScrollArea::CancelAllPointers() {
  // A copy, because every release removes its pointer from the list.
  const auto recorded = gesture_.pointers;
  const size_t count = gesture_.pointerCount;
  for (size_t i = 0; i < count; ++i) HandlePointerUp(recorded[i].id, recorded[i].position);
}

// ---- frame hooks

void PictureScrollArea::FixedUpdate() {
  auto& g = gesture_;
  if (delayTillDrag != 0.0f && g.state == State::Click) {
    g.timeTillDrag -= Time::fixedDeltaTime();
    if (g.timeTillDrag <= kTickRounding) {
      g.hasFirstDragHappened = false;
      g.state = State::Drag;
      if (OnDragStart) OnDragStart(LivePosition(g.pointers[0]));
    }
  } else if (g.state == State::Drag && !g.hasFirstDragHappened) {
    // A finger resting after the drag started keeps reporting where it is.
    if (OnDragged) OnDragged(LivePosition(g.pointers[0]));
  }
}

void PictureScrollArea::Update() {
  FlushPinch();
  if (zoom_.running) StepZoomAnimation();
}

void PictureScrollArea::OnPause(bool paused) {
  if (paused) CancelAllPointers();
}

// The handlers stop listening while the area is disabled, so the lifts of
// the fingers down now would never arrive: the gesture ends here instead,
// without a click, but a started drag still gets its end. A zoom animation
// stops where it is rather than jumping to its end once re-enabled. Going
// away with the scene tells nobody: the listeners may be going too.
void PictureScrollArea::OnDisable() {
  const bool wasDragging = gesture_.state == State::Drag;
  gesture_ = {};
  zoom_.running = false;
  if (wasDragging && !destroyed() && OnDragEnd) OnDragEnd();
}

// ---- pan, pinch and the clamp

// The content follows the finger with the grip point fixed.
void PictureScrollArea::UpdateMove() {
  if (!content) return;
  const Vec2 target = gesture_.pointers[0].position - gesture_.moveOffset;
  content->SetWorldPosition(Vec3(target, content->worldPosition().z));
  KeepInScrollArea();
}

// Both fingers of a pinch usually move in the same frame. One step per frame,
// from both new positions, scales around the midpoint the fingers really
// have; a step per finger event would scale around a midpoint that wobbles
// between them and let the content creep away from under the fingers.
void PictureScrollArea::FlushPinch() {
  if (!gesture_.pinchPending) return;
  gesture_.pinchPending = false;
  if (gesture_.state != State::Pinch) return;
  UpdatePinch();
  FireZoom();
}

// Scales around the fingers' midpoint, so the content point under it stays put.
void PictureScrollArea::UpdatePinch() {
  if (!content || gesture_.pointerCount < 2) return;
  auto& g = gesture_;
  const float distance = PinchDistance();
  const float oldScale = content->localScale.x;
  const float newScale =
      ClampZoom(oldScale + (distance - g.lastPinchDist) * zoomScale, minZoom, maxZoom);
  const Vec2 center = (g.pointers[0].position + g.pointers[1].position) * 0.5f;
  const Vec2 local = content->rect.ScreenToLocal(center);
  content->localScale = {newScale, newScale, 1.0f};
  content->rect.anchoredPosition += local * (oldScale - newScale);
  KeepInScrollArea();
  g.lastPinchDist = distance;
}

// Content at least as large as the area on an axis always covers it on that
// axis; content smaller than the area stays centered on that axis.
void PictureScrollArea::KeepInScrollArea() {
  if (!content) return;
  const Vec2 size = content->rect.size();
  const Vec2 scaled{size.x * content->localScale.x, size.y * content->localScale.y};
  const Vec2 view = node()->rect.size();
  Vec2 position = content->rect.anchoredPosition;
  bool corrected = false;

  auto clampAxis = [&corrected](float& at, float extent, float viewExtent) {
    if (extent < viewExtent) {
      if (at != 0.0f) {
        at = 0.0f;
        corrected = true;
      }
      return;
    }
    const float low = at - extent / 2.0f;
    const float high = at + extent / 2.0f;
    if (low > -viewExtent / 2.0f) {
      at -= viewExtent / 2.0f + low;
      corrected = true;
    } else if (high < viewExtent / 2.0f) {
      at += viewExtent / 2.0f - high;
      corrected = true;
    }
  };
  clampAxis(position.x, scaled.x, view.x);
  clampAxis(position.y, scaled.y, view.y);

  if (!corrected) return;
  content->rect.anchoredPosition = position;
  ResetStartingValues();
}

// After the clamp moved the content, the gesture measures from where things
// are now, so the clamp does not fight the finger.
void PictureScrollArea::ResetStartingValues() {
  auto& g = gesture_;
  if (g.state == State::Pinch) {
    g.lastPinchDist = PinchDistance();
  } else if (g.state == State::Move && g.pointerCount > 0) {
    g.moveOffset = g.pointers[0].position - ContentScreenPosition();
  }
}

// ---- wheel and keys

void PictureScrollArea::OnScroll(const PointerEvent& event) {
  const float notches = -event.scrollDelta.y / kWheelUnitsPerNotch;
  if (notches == 0.0f) return;
  ZoomAround(event.position, std::pow(wheelZoomFactor, notches));
}

void PictureScrollArea::ZoomAround(Vec2 screenPoint, float factor) {
  if (!Accepting() || !content || zoom_.running || gesture_.pointerCount > 0) return;
  const float oldScale = content->localScale.x;
  const float newScale = ClampZoom(oldScale * factor, minZoom, maxZoom);
  if (newScale == oldScale) return;
  const Vec2 local = content->rect.ScreenToLocal(screenPoint);
  content->localScale = {newScale, newScale, 1.0f};
  content->rect.anchoredPosition += local * (oldScale - newScale);
  KeepInScrollArea();
  FireZoom();
}

void PictureScrollArea::ZoomBy(float factor) { ZoomAround(node()->rect.WorldRect().center(), factor); }

void PictureScrollArea::PanBy(Vec2 offset) {
  if (!Accepting() || !content || zoom_.running || gesture_.pointerCount > 0) return;
  content->rect.anchoredPosition += offset;
  KeepInScrollArea();
  if (OnMove) OnMove(content->localPosition().xy());
}

// ---- animated zoom

void PictureScrollArea::ZoomInOnPosition(Vec2 position) {
  StartZoomAnimation(position * maxZoom, maxZoom);
}

void PictureScrollArea::ZoomOutPosition(Vec2 position) {
  StartZoomAnimation(position * minZoom, minZoom);
}

void PictureScrollArea::StartZoomAnimation(Vec2 target, float zoom) {
  if (!Accepting() || zoom_.running || !content) return;
  // The gesture in progress is abandoned; its fingers stay recorded so
  // their lifts are still recognised as belonging to it.
  gesture_.state = State::None;
  gesture_.pinchPending = false;
  zoom_.running = true;
  zoom_.startMs = NowMs();
  zoom_.fromPosition = content->rect.anchoredPosition;
  zoom_.toPosition = -target;
  zoom_.fromScale = content->localScale.xy();
  zoom_.toScale = zoom;
}

void PictureScrollArea::StepZoomAnimation() {
  if (!content) {
    zoom_.running = false;
    return;
  }
  const double elapsed = (NowMs() - zoom_.startMs) / kZoomDurationMs;
  const bool done = elapsed >= 1.0;
  const float p = done ? 1.0f : EaseOut(static_cast<float>(elapsed));
  const Vec2 toScale{zoom_.toScale, zoom_.toScale};
  // The last step lands on the target itself: a blend at 1 can end a hair
  // off it, and the tutorial waits for the zoom to equal its maximum.
  const Vec2 scale = done ? toScale : Vec2::Lerp(zoom_.fromScale, toScale, p);
  content->rect.anchoredPosition =
      done ? zoom_.toPosition : Vec2::Lerp(zoom_.fromPosition, zoom_.toPosition, p);
  content->localScale = {scale.x, scale.y, content->localScale.z};
  KeepInScrollArea();
  FireZoom();
  if (done) zoom_.running = false;
}

void PictureScrollArea::FireZoom() {
  if (OnZoom && content) OnZoom(content->localScale.xy());
}

double PictureScrollArea::NowMs() const {
  const Host* h = host();
  return h ? h->clock().UtcMilliseconds() : 0.0;
}

std::vector<std::string> PictureScrollArea::Validate() const {
  WiringCheck check("PictureScrollArea");
  check.Required("content", content);
  return check.missing();
}

}  // namespace tinto
