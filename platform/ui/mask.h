// A mask clips its node's subtree: to the node's rect, or, with a texture,
// to where that texture (stretched over the rect) is opaque. Pointer hits
// are limited to the rect either way. The renderer does the pixels.
#pragma once

#include "platform/core/rect.h"
#include "platform/gfx/texture.h"
#include "platform/scene/component.h"

namespace tinto {

class Mask : public Component {
  TINTO_COMPONENT(Mask)

  // Null: a plain rectangular clip.
  TexturePtr texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  // Whether the node's own graphic is drawn (it is the clip shape only when off).
  bool showMaskGraphic = true;

  bool usesTexture() const { return texture && !texture->destroyed(); }
  HitRule hitRule() const override { return HitRule::ClipToRect; }
};

}  // namespace tinto
