// A texture drawn straight into the rect, through a uv window (0..1) of it.
#pragma once

#include "platform/core/rect.h"
#include "platform/gfx/texture.h"
#include "platform/ui/graphic.h"

namespace tinto {

class RawImage : public Graphic {
  TINTO_COMPONENT(RawImage)

  TexturePtr texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace tinto
