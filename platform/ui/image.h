// An image: a solid rectangle of color, or a sprite drawn simple, 9-sliced
// or filled. A filled image shows fillAmount (0..1) of itself, growing from
// fillOrigin in the fill direction; the radial fill sweeps a full turn
// around the center.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace tinto {

class Image : public Graphic {
  TINTO_COMPONENT(Image)

  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where the fill starts. Horizontal: Left or Right; vertical: Bottom or
  // Top; radial: the side of the center the sweep starts from.
  enum class FillOrigin { Left, Right, Bottom, Top };

  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // fillAmount clamped to 0..1, what the renderer uses.
  float clampedFillAmount() const;
  // Sets the rect's size to the sprite's pixel size (1 unit per pixel).
  void SetNativeSize();
};

}  // namespace tinto
