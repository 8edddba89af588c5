// Sprite regions in pixels and texture coordinates.
#include "platform/ui/sprite.h"

namespace tinto {

Rect Sprite::PixelRect() const {
  // One side of zero or less is enough to make the region count as empty.
  if (rect.width > 0.0f && rect.height > 0.0f) return rect;
  if (!texture) return {};
  return {0.0f, 0.0f, float(texture->width()), float(texture->height())};
}

Rect Sprite::UvRect() const {
  // A missing or zero-sized texture gives the full 0..1 range, which keeps the divisions below
  // away from zero.
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const Rect r = PixelRect();
  const float w = float(texture->width());
  const float h = float(texture->height());
  // On a 256-pixel-wide texture, x 64 and width 32 become 0.25 and 0.125.
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

SpritePtr MakeSprite(TexturePtr texture, std::string name, SpriteBorder border) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->texture = std::move(texture);
  sprite->border = border;
  return sprite;
}

}  // namespace tinto
