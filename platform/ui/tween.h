// Tween: animates one value of a node over a duration in milliseconds (a
// position coordinate, a scale coordinate or a graphic's color) from the wall
// clock, with linear, ease-in (t^3) or ease-out (1 - (1 - t)^3) timing. At
// the end it either removes itself or loops (restart, or turn around), and
// then calls its finish callback.
//
// A tween is a component on the animated node. The factories reuse the
// first running tween of the same type on the node: the new range and
// settings apply at once, the end time stays. A new tween takes its start
// and end times on its first frame, and creating one does not apply the start
// value (callers set it when the jump matters).
//
// Besides position, scale and graphic color, the turn about the screen axis
// (RotateZ, the node's localRotation in degrees) and the pivot, rect size and
// alpha group types animate the obvious value; the other rotation types and
// material colors are carried but change nothing (the engine turns nodes
// about the screen axis only, and has no materials).
#pragma once

#include <functional>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/scene/component.h"

namespace tinto {

class Graphic;
class Node;

class Tween : public Component {
  TINTO_COMPONENT(Tween)

  enum class TweenType {
    PositionX = 0, PositionY = 1, PositionZ = 2,
    ScaleX = 3, ScaleY = 4, ScaleZ = 5,
    RotateX = 6, RotateY = 7, RotateZ = 8, Rotation = 9, RotationPoint = 10,
    ColourGraphic = 11, ColourMaterial = 12,
    PivotX = 13, PivotY = 14, RectWidth = 15, RectHeight = 16, GroupAlpha = 17,
  };
  enum class TweenStyle { Linear = 0, EaseIn = 1, EaseOut = 2 };
  enum class LoopType { None = 0, Reset = 1, Reverse = 2 };
  using OnTweenFinished = std::function<void(Node*)>;

  TweenType tweenType = TweenType::PositionX;
  TweenStyle tweenStyle = TweenStyle::Linear;
  float duration = 0.0f;  // milliseconds
  double startTime = 0.0;  // milliseconds since 1970-01-01 UTC
  double endTime = 0.0;
  LoopType loopType = LoopType::None;
  bool useRectOffset = false;
  bool useLocal = false;
  OnTweenFinished finishCallback;
  bool isDestroyed = false;
  float fromValue = 0.0f;
  float toValue = 0.0f;
  Color fromColour;
  Color toColour;
  // Carried for the rotation types other than RotateZ, which nothing creates.
  Vec3 point, pointT, axis;
  float angleSoFar = 0.0f;
  Vec3 fromPoint, toPoint;

  static Tween* PositionX(Node* target, TweenStyle tweenStyle, float fromValue, float toValue,
                          float duration, bool local = false, LoopType loopType = LoopType::None);
  static Tween* PositionY(Node* target, TweenStyle tweenStyle, float fromValue, float toValue,
                          float duration, bool local = false, LoopType loopType = LoopType::None);
  static Tween* PositionZ(Node* target, TweenStyle tweenStyle, float fromValue, float toValue,
                          float duration, bool local = false, LoopType loopType = LoopType::None);
  static Tween* ScaleX(Node* target, TweenStyle tweenStyle, float fromValue, float toValue,
                       float duration, LoopType loopType = LoopType::None);
  static Tween* ScaleY(Node* target, TweenStyle tweenStyle, float fromValue, float toValue,
                       float duration, LoopType loopType = LoopType::None);
  static Tween* ScaleZ(Node* target, TweenStyle tweenStyle, float fromValue, float toValue,
                       float duration, LoopType loopType = LoopType::None);
  // Turns the node's localRotation, in degrees counter-clockwise.
  static Tween* RotationZ(Node* target, TweenStyle tweenStyle, float fromValue, float toValue,
                          float duration, LoopType loopType = LoopType::None);
  static Tween* Colour(Graphic* uiGraphic, TweenStyle tweenStyle, Color fromValue, Color toValue,
                       float duration, LoopType loopType = LoopType::None);

  // The first tween of the type on the node, or null when there is none or
  // that first one has been removed.
  static Tween* GetTween(Node* target, TweenType tweenType);

  Tween* SetFinishCallback(OnTweenFinished callback);
  void RemapReferences(const CloneMap& map) override;
  Tween* SetUseRectOffset(bool value);

  // The eased fraction for a raw fraction t (not clamped).
  static float Ease(TweenStyle style, float t);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override { isDestroyed = true; }

 private:
  static Tween* CreateTween(Node* target, TweenType type, TweenStyle style, float from, float to,
                            float duration, bool local, LoopType loop);
  double Now() const;
  void ApplyFraction(float easedT);
  void ApplyValue(float value);
  void ApplyColour(Color colour);

  Graphic* graphic_ = nullptr;  // the Colour target; the node's graphic when null
};

}  // namespace tinto
