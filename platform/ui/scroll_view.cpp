// ScrollView: dragging, wheel steps, inertia with deceleration, elastic or
// clamped bounds, and the normalized position.
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/loop/time.h"
#include "platform/scene/node.h"

namespace tinto {

namespace {
// Tolerance in layout units: an edge gap this small counts as touching, so float rounding neither
// starts a spring nor skews the normalized position.
constexpr float kBoundsSlack = 0.001f;
// A finger held still this long before it lets go has stopped the list:
// what speed the smoothing still remembers is not a fling (a phone's
// velocity tracker forgets a pointer that rested about as long).
constexpr double kRestedFingerSeconds = 0.05;
}  // namespace

Node* ScrollView::Viewport() const { return viewport ? viewport : node(); }

// Needs a non-null content, which callers check first. Drag distances and bounds go through here
// because anchoredPosition is in the parent's units; without a parent, screen units are used as
// they are.
Vec2 ScrollView::ParentLocal(Vec2 screen) const {
  Node* p = content->parent();
  return p ? p->rect.ScreenToLocal(screen) : screen;
}

// ---- bounds

Rect ScrollView::ViewBounds() const {
  const Rect world = Viewport()->rect.WorldRect();
  const Vec2 a = ParentLocal(world.min());
  const Vec2 b = ParentLocal(world.max());
  // Taking the smaller corner and the absolute difference keeps the size positive even if the
  // parent's space mirrors an axis.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect ScrollView::ContentBounds() const {
  const Rect r = content->rect.rect();
  const Vec2 pos = content->rect.positionInParent();
  const Vec2 scale{content->localScale.x, content->localScale.y};
  Vec2 min = pos + r.min().Scaled(scale);
  Vec2 size = r.size().Scaled(scale);
  const Rect view = ViewBounds();
  // Content smaller than the view behaves as if it filled it, placed by its
  // pivot (a list pivoted at its top stays at the top).
  const Vec2 pivot = content->rect.pivot;
  // Grows the bounds to view size on the side the pivot dictates. Content 40 high in a view 100
  // high with pivot.y 1, resting at 60..100, gives min 60 - 60 * 1 = 0 and size 100, so no
  // correction is due.
  if (size.x < view.width) {
    min.x -= (view.width - size.x) * pivot.x;
    size.x = view.width;
  }
  if (size.y < view.height) {
    min.y -= (view.height - size.y) * pivot.y;
    size.y = view.height;
  }
  return {min.x, min.y, size.x, size.y};
}

// delta is a move not applied yet; the result is the extra move that would bring the content back
// to its edge, zero when it still covers the view. With the view at 0..100 and content at 0..300,
// a delta.x of 20 puts min at 20, so offset.x is -20. Axes that are switched off report zero.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted || !content) return offset;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  Vec2 min = bounds.min();
  Vec2 max = bounds.max();
  if (horizontal) {
    min.x += delta.x;
    max.x += delta.x;
    const float minOffset = view.xMin() - min.x;
    const float maxOffset = view.xMax() - max.x;
    if (minOffset < -kBoundsSlack) offset.x = minOffset;
    else if (maxOffset > kBoundsSlack) offset.x = maxOffset;
  }
  if (vertical) {
    min.y += delta.y;
    max.y += delta.y;
    const float minOffset = view.yMin() - min.y;
    const float maxOffset = view.yMax() - max.y;
    if (minOffset < -kBoundsSlack) offset.y = minOffset;
    else if (maxOffset > kBoundsSlack) offset.y = maxOffset;
  }
  return offset;
}

// Turns the distance pulled past the edge into the distance shown. It starts at about 0.55 of the
// pull and approaches viewSize without reaching it: a pull of 100 in a view of 100 gives (1 - 1 /
// 1.55) * 100, about 35.5.
float ScrollView::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target, reaching it in about smoothTime.
float ScrollView::SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps omega finite when elasticity is set to zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or crossed the target; landing exactly there with no speed prevents
  // oscillation around the edge.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    speed = 0.0f;
  }
  return output;
}

void ScrollView::MoveContent(Vec2 position) {
  if (!horizontal) position.x = content->rect.anchoredPosition.x;
  if (!vertical) position.y = content->rect.anchoredPosition.y;
  content->rect.anchoredPosition = position;
}

// ---- normalized position

Vec2 ScrollView::normalizedPosition() {
  if (!content) return {};
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
    // Nothing is hidden here, so dividing by the hidden length would be dividing by about zero;
    // the answer is one end or the other.
    if (contentSize <= viewSize + kBoundsSlack) return viewMin > contentMin + kBoundsSlack ? 1.0f : 0.0f;
    // Not clamped, so content pulled past an edge reports values outside 0..1.
    return (viewMin - contentMin) / (contentSize - viewSize);
  };
  return {axis(view.xMin(), view.width, bounds.xMin(), bounds.width),
          axis(view.yMin(), view.height, bounds.yMin(), bounds.height)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  SetHorizontalNormalizedPosition(position.x);
  SetVerticalNormalizedPosition(position.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
  if (!content) return;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  const float hidden = bounds.width - view.width;
  // Inverts normalizedPosition: with the view at 0..100 and content 300 wide, x = 0.25 gives 0 -
  // 0.25 * 200 = -50 for the content's left edge. Only the difference is added, so anchors and
  // pivot need no handling. x is not clamped, and onValueChanged waits for the next Update.
  const float targetMin = view.xMin() - x * hidden;
  content->rect.anchoredPosition.x += targetMin - bounds.xMin();
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
  if (!content) return;
  const Rect view = ViewBounds();
  const Rect bounds = ContentBounds();
  const float hidden = bounds.height - view.height;
  const float targetMin = view.yMin() - y * hidden;
  content->rect.anchoredPosition.y += targetMin - bounds.yMin();
}

// ---- pointers

void ScrollView::OnPointerDown(const PointerEvent&) {
  // A finger on a moving list stops it, as on a phone.
  if (!dragging_) velocity = {};
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  // One drag at a time: a second pointer cannot take over a drag held here or passed to the outer
  // view.
  if (dragging_ || forwardedTo_) return;
  const Vec2 moved = event.position - event.pressPosition;
  const bool across = (horizontal && !vertical && std::abs(moved.y) > std::abs(moved.x)) ||
                      (vertical && !horizontal && std::abs(moved.x) > std::abs(moved.y));
  if (forwardCrossDrags && across && node()->parent()) {
    forwardedTo_ = node()->parent()->GetComponentInParent<ScrollView>();
    // A disabled outer view cannot take the drag, so this view keeps it.
    if (forwardedTo_ && !forwardedTo_->isActiveAndEnabled()) forwardedTo_ = nullptr;
    if (forwardedTo_) {
      forwardedTo_->OnBeginDrag(event);
      return;
    }
  }
  if (!content) return;
  dragging_ = true;
  dragPointer_ = event.pointerId;
  // Measured from where the finger went down, so the content stays under it.
  pointerStartLocal_ = ParentLocal(event.pressPosition);
  // OnDrag works from this fixed start instead of adding up steps, so movement lost at a bound is
  // not carried as an error when the finger comes back.
  contentStartPosition_ = content->rect.anchoredPosition;
  lastFingerMove_ = Time::time();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (forwardedTo_) {
    forwardedTo_->OnDrag(event);
    return;
  }
  if (!content || !dragging_ || event.pointerId != dragPointer_) return;
  lastFingerMove_ = Time::time();
  const Vec2 delta = ParentLocal(event.position) - pointerStartLocal_;
  Vec2 position = contentStartPosition_ + delta;
  // The bounds reflect where the content is now, so the proposed position is passed as a
  // difference from it.
  const Vec2 offset = CalculateOffset(position - content->rect.anchoredPosition);
  position += offset;
  // The offset has already pinned the content to its edge. Subtracting the damped offset, which
  // has the same sign, lets it out again: an offset of -100 in a view of 100 leaves it about 35.5
  // past the edge.
  if (movementType == MovementType::Elastic) {
    const Rect view = ViewBounds();
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.height);
  }
  MoveContent(position);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
  // Clears the link before passing the end on, so the next drag chooses its direction afresh.
  if (ScrollView* outer = std::exchange(forwardedTo_, nullptr)) {
    outer->OnEndDrag(event);
    return;
  }
  if (event.pointerId != dragPointer_) return;
  dragging_ = false;
  dragPointer_ = -1;
  // Velocity is smoothed in Update and outlives the last move. A finger that last moved at 2.00 s
  // and lifts at 2.06 s leaves no glide.
  if (Time::time() - lastFingerMove_ >= kRestedFingerSeconds) velocity = {};
}

void ScrollView::OnScroll(const PointerEvent& event) {
  if (!content) return;
  Vec2 delta = event.scrollDelta;
  // A sideways row inside a list takes only a sideways wheel: a wheel turned
  // mostly across the row scrolls the list around it, as a drag would.
  if (horizontal != vertical && node()->parent()) {
    const bool across = horizontal ? std::abs(delta.y) > std::abs(delta.x) : std::abs(delta.x) > std::abs(delta.y);
    ScrollView* outer = across ? node()->parent()->GetComponentInParent<ScrollView>() : nullptr;
    // The outer view must be able to move along the wheel's axis; otherwise this view uses the
    // wheel itself, through the larger-axis rule below.
    if (outer && outer->isActiveAndEnabled() && (horizontal ? outer->vertical : outer->horizontal)) {
      outer->OnScroll(event);
      return;
    }
  }
  // A one-way list takes the wheel's larger axis as its own.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.0f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.0f;
  }
  velocity = {};
  Vec2 position = content->rect.anchoredPosition + delta * scrollSensitivity;
  // Elastic views may step past the edge here; Update springs them back.
  if (movementType == MovementType::Clamped) {
    position += CalculateOffset(position - content->rect.anchoredPosition);
  }
  MoveContent(position);
}

// ---- per frame

void ScrollView::Update() {
  if (!content) return;
  const float dt = Time::deltaTime();
  // A zero step would divide by zero in the velocity measurement below.
  if (dt <= 0.0f) return;
  const Vec2 offset = CalculateOffset({});
  Vec2 position = content->rect.anchoredPosition;

  if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
    float* speeds[2] = {&velocity.x, &velocity.y};
    float* positions[2] = {&position.x, &position.y};
    const float offsets[2] = {offset.x, offset.y};
    for (int axis = 0; axis < 2; ++axis) {
      float& v = *speeds[axis];
      float& p = *positions[axis];
      // Outside the bounds the spring works even with inertia off, and it takes over the glide's
      // speed, so a fling runs on past the edge before returning.
      if (movementType == MovementType::Elastic && offsets[axis] != 0.0f) {
        p = SmoothDamp(p, p + offsets[axis], v, elasticity, dt);
        if (std::abs(v) < stopSpeed) v = 0.0f;
      } else if (inertia) {
        // The power makes slowing independent of frame rate: at 0.135, two half-second frames each
        // keep about 0.367 of the speed, together the same as one full second.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < stopSpeed) v = 0.0f;
        p += v * dt;
      } else {
        v = 0.0f;
      }
    }
    if (!horizontal) velocity.x = 0.0f;
    if (!vertical) velocity.y = 0.0f;
    if (movementType == MovementType::Clamped) {
      // Position is not applied yet, hence the difference. An axis stopped by its bound loses its
      // speed, so it does not keep pushing against the edge.
      const Vec2 clamp = CalculateOffset(position - content->rect.anchoredPosition);
      position += clamp;
      if (clamp.x != 0.0f) velocity.x = 0.0f;
      if (clamp.y != 0.0f) velocity.y = 0.0f;
    }
    MoveContent(position);
  }

  if (dragging_ && inertia) {
    const Vec2 measured = (content->rect.anchoredPosition - prevPosition_) / dt;
    // Blends towards the measured speed by dt * 10, about a sixth per frame at 60 frames per
    // second, so one jerky frame does not decide the fling; from 0.1 s up the measurement replaces
    // it entirely.
    velocity = Vec2::Lerp(velocity, measured, std::min(1.0f, dt * 10.0f));
  }
  // Recorded outside drags too, so a new drag's first measurement spans one update and not the
  // time since the previous drag.
  prevPosition_ = content->rect.anchoredPosition;
  NotifyIfMoved();
}

void ScrollView::NotifyIfMoved() {
  if (content->rect.anchoredPosition == lastNotified_) return;
  // lastNotified_ starts at -1e30, so the first call only records the position and fires no event.
  const bool first = lastNotified_.x < -1e29f;
  lastNotified_ = content->rect.anchoredPosition;
  if (!first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::OnLayout() {
  // Content that shrank (a list refilled) must not stay out of bounds.
  if (!content || dragging_ || movementType != MovementType::Clamped) return;
  // Elastic views are left to the spring in Update, and a held view to its finger.
  const Vec2 offset = CalculateOffset({});
  if (offset != Vec2{}) MoveContent(content->rect.anchoredPosition + offset);
}

// Drops any drag in progress: a dragging_ left set would make OnBeginDrag refuse every later drag
// if the end event never arrives.
void ScrollView::OnDisable() {
  forwardedTo_ = nullptr;
  dragging_ = false;
  dragPointer_ = -1;
  velocity = {};
}

void ScrollView::RemapReferences(const CloneMap& map) {
  map.Remap(content);
  map.Remap(viewport);
}

}  // namespace tinto
