// Tween: creation and reuse, easing, and applying values every frame.
#include "platform/ui/tween.h"

#include <algorithm>
#include <utility>

#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/ui/alpha_group.h"
#include "platform/ui/graphic.h"

namespace tinto {

// ---- factories

Tween* Tween::PositionX(Node* target, TweenStyle style, float from, float to, float duration,
                        bool local, LoopType loop) {
  return CreateTween(target, TweenType::PositionX, style, from, to, duration, local, loop);
}

Tween* Tween::PositionY(Node* target, TweenStyle style, float from, float to, float duration,
                        bool local, LoopType loop) {
  return CreateTween(target, TweenType::PositionY, style, from, to, duration, local, loop);
}

Tween* Tween::PositionZ(Node* target, TweenStyle style, float from, float to, float duration,
                        bool local, LoopType loop) {
  return CreateTween(target, TweenType::PositionZ, style, from, to, duration, local, loop);
}

Tween* Tween::ScaleX(Node* target, TweenStyle style, float from, float to, float duration, LoopType loop) {
  return CreateTween(target, TweenType::ScaleX, style, from, to, duration, false, loop);
}

Tween* Tween::ScaleY(Node* target, TweenStyle style, float from, float to, float duration, LoopType loop) {
  return CreateTween(target, TweenType::ScaleY, style, from, to, duration, false, loop);
}

Tween* Tween::ScaleZ(Node* target, TweenStyle style, float from, float to, float duration, LoopType loop) {
  return CreateTween(target, TweenType::ScaleZ, style, from, to, duration, false, loop);
}

Tween* Tween::RotationZ(Node* target, TweenStyle style, float from, float to, float duration,
                        LoopType loop) {
  return CreateTween(target, TweenType::RotateZ, style, from, to, duration, false, loop);
}

Tween* Tween::Colour(Graphic* uiGraphic, TweenStyle style, Color from, Color to, float duration,
                     LoopType loop) {
  if (!uiGraphic) return nullptr;
  // The 0 and 1 are placeholders: ApplyFraction blends fromColour and toColour for this type and
  // does not read fromValue or toValue.
  Tween* tween = CreateTween(uiGraphic->node(), TweenType::ColourGraphic, style, 0.0f, 1.0f,
                             duration, false, loop);
  if (!tween) return nullptr;
  tween->fromColour = from;
  tween->toColour = to;
  tween->graphic_ = uiGraphic;
  return tween;
}

Tween* Tween::CreateTween(Node* target, TweenType type, TweenStyle style, float from, float to,
                          float duration, bool local, LoopType loop) {
  if (!target) return nullptr;
  Tween* tween = GetTween(target, type);
  // A reused tween keeps startTime, endTime, useRectOffset and its finish callback; only the
  // fields below are replaced. The new duration changes the running fraction at once, but the end
  // time only from the next loop pass.
  if (!tween) tween = target->AddComponent<Tween>();
  tween->tweenType = type;
  tween->tweenStyle = style;
  tween->fromValue = from;
  tween->toValue = to;
  tween->duration = duration;
  tween->useLocal = local;
  tween->loopType = loop;
  return tween;
}

Tween* Tween::GetTween(Node* target, TweenType type) {
  if (!target) return nullptr;
  for (const auto& c : target->components()) {
    auto* tween = dynamic_cast<Tween*>(c.get());
    // A finished tween may still be in the component list. Returning null for it makes CreateTween
    // add a new one instead of configuring one that Update will skip.
    if (tween && tween->tweenType == type) return tween->isDestroyed ? nullptr : tween;
  }
  return nullptr;
}

Tween* Tween::SetFinishCallback(OnTweenFinished callback) {
  finishCallback = std::move(callback);
  return this;
}

Tween* Tween::SetUseRectOffset(bool value) {
  useRectOffset = value;
  return this;
}

void Tween::RemapReferences(const CloneMap& map) { map.Remap(graphic_); }

// ---- timing

float Tween::Ease(TweenStyle style, float t) {
  // Halfway through, at t = 0.5, EaseIn gives 0.125 and EaseOut gives 0.875.
  switch (style) {
    case TweenStyle::Linear: return t;
    case TweenStyle::EaseIn: return t * t * t;
    case TweenStyle::EaseOut: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
  }
  return t;
}

double Tween::Now() const { return host()->clock().UtcMilliseconds(); }

// The clock of a new tween starts on its first frame.
void Tween::Start() {
  startTime = Now();
  endTime = startTime + duration;
}

void Tween::Update() {
  if (isDestroyed) return;
  const double now = Now();
  if (now < endTime) {
    // A zero duration can get here when a running tween is reused with duration 0 while its old
    // end time is still ahead; it then shows the end value.
    const float t = duration > 0.0f ? float((now - startTime) / duration) : 1.0f;
    // The fraction can leave 0..1: above when reuse shortened the duration, below when the wall
    // clock was set back past startTime.
    ApplyFraction(std::clamp(Ease(tweenStyle, t), 0.0f, 1.0f));
    return;
  }
  switch (loopType) {
    case LoopType::None:
      // The last frame before the end usually falls short of 1, so the exact end value is written
      // here.
      ApplyFraction(1.0f);
      // Set before Destroy so that GetTween and Update disregard this tween from now on.
      isDestroyed = true;
      Destroy();
      break;
    case LoopType::Reset:
      // Passes are timed from this frame, not from the old endTime, so a late frame does not
      // shorten the next pass.
      startTime = now;
      endTime = now + duration;
      ApplyFraction(0.0f);
      break;
    case LoopType::Reverse:
      startTime = now;
      endTime = now + duration;
      // The end value is applied before the swap. For 0 to 10 this writes 10, then the next pass
      // runs from 10 to 0; swapping first would jump back to 0 here.
      ApplyFraction(1.0f);
      std::swap(fromValue, toValue);
      std::swap(fromColour, toColour);
      break;
  }
  // Looping tweens reach this at the end of each pass, so their callback runs repeatedly; a
  // LoopType::None tween calls it once, after Destroy.
  if (finishCallback) {
    // Copied: the callback may set another callback on this tween.
    OnTweenFinished callback = finishCallback;
    callback(node());
  }
}

// ---- applying

void Tween::ApplyFraction(float easedT) {
  if (tweenType == TweenType::ColourGraphic) {
    ApplyColour(Color::Lerp(fromColour, toColour, easedT));
  } else {
    // From 20 to 60 at an eased 0.125 gives 25.
    ApplyValue(fromValue + (toValue - fromValue) * easedT);
  }
}

void Tween::ApplyValue(float value) {
  Node* n = node();
  switch (tweenType) {
    case TweenType::PositionX:
    case TweenType::PositionY:
    case TweenType::PositionZ: {
      // Relies on PositionX, PositionY and PositionZ having consecutive enum values, giving axis
      // 0, 1 or 2.
      const int axis = int(tweenType) - int(TweenType::PositionX);
      // useLocal takes precedence over useRectOffset. The position is read afresh and one
      // coordinate replaced, so tweens on other axes of the same node keep their effect.
      if (useLocal) {
        Vec3 p = n->localPosition();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
        n->SetLocalPosition(p);
      } else if (useRectOffset) {
        // anchoredPosition is written for x and y only, so a PositionZ tween with useRectOffset
        // changes nothing.
        if (axis == 0) n->rect.anchoredPosition.x = value;
        if (axis == 1) n->rect.anchoredPosition.y = value;
      } else {
        Vec3 p = n->worldPosition();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
        n->SetWorldPosition(p);
      }
      break;
    }
    case TweenType::ScaleX: n->localScale.x = value; break;
    case TweenType::ScaleY: n->localScale.y = value; break;
    case TweenType::ScaleZ: n->localScale.z = value; break;
    case TweenType::RotateZ: n->localRotation = value; break;
    case TweenType::PivotX: n->rect.pivot.x = value; break;
    case TweenType::PivotY: n->rect.pivot.y = value; break;
    // The other dimension is read from the current size, so width and height tweens can run
    // together.
    case TweenType::RectWidth: n->rect.SetSizeWithCurrentAnchors({value, n->rect.size().y}); break;
    case TweenType::RectHeight: n->rect.SetSizeWithCurrentAnchors({n->rect.size().x, value}); break;
    case TweenType::GroupAlpha:
      // Without an AlphaGroup on the node the tween still runs to its end but writes nothing.
      if (auto* group = n->GetComponent<AlphaGroup>()) group->alpha = value;
      break;
    default: break;
  }
}

// The graphic named at creation, while it is still on the node; the node's
// first graphic otherwise (a removed graphic must not be written to).
void Tween::ApplyColour(Color colour) {
  Graphic* g = nullptr;
  for (const auto& c : node()->components()) {
    // graphic_ may point to a graphic that is gone, so it is only compared by address until a
    // match in the component list shows it is still there.
    if (c.get() == graphic_ && !c->destroyed()) g = graphic_;
  }
  if (!g) g = node()->GetComponent<Graphic>();
  if (g) g->color = colour;
}

}  // namespace tinto
