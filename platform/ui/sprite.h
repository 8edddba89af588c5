// A sprite: a region of a texture, with an optional 9-slice border for
// images that stretch (pills, rounded panels) without distorting the corners.
#pragma once

#include <memory>
#include <string>

#include "platform/core/rect.h"
#include "platform/gfx/texture.h"

namespace tinto {

// Border widths in texture pixels.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
  std::string name;
  TexturePtr texture;
  Rect rect;  // in texture pixels, lower-left origin; empty means the whole texture
  SpriteBorder border;
  // Layout units per texture pixel when a sliced image draws its border.
  float borderScale = 1.0f;

  // The region in pixels, the whole texture when rect is empty.
  Rect PixelRect() const;
  // The region as 0..1 texture coordinates.
  Rect UvRect() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

// A sprite covering a whole texture.
SpritePtr MakeSprite(TexturePtr texture, std::string name = {}, SpriteBorder border = {});

}  // namespace tinto
