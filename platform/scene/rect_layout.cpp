// The rect layout's derived values and their cache.
#include "platform/scene/rect_layout.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace tinto {

RectLayout& RectLayout::operator=(const RectLayout& other) {
  anchorMin = other.anchorMin;
  anchorMax = other.anchorMax;
  pivot = other.pivot;
  anchoredPosition = other.anchoredPosition;
  sizeDelta = other.sizeDelta;
  cache_.valid = false;
  return *this;
}

// ---- cache

const RectLayout::Cache& RectLayout::Resolve() const {
  const Node* parent = owner_->parent();
  if (parent) parent->rect.Resolve();
  Update(parent ? &parent->rect : nullptr);
  return cache_;
}

void RectLayout::RefreshFromParent() const {
  const Node* parent = owner_->parent();
  Update(parent ? &parent->rect : nullptr);
}

void RectLayout::Update(const RectLayout* parentLayout) const {
  const Node* parent = owner_->parent();
  const Vec2 scale{owner_->localScale.x, owner_->localScale.y};
  const uint64_t parentStamp = parentLayout ? parentLayout->stamp_ : 0;
  Cache& c = cache_;
  if (c.valid && c.parent == parent && c.parentStamp == parentStamp && c.anchorMin == anchorMin &&
      c.anchorMax == anchorMax && c.pivot == pivot && c.anchoredPosition == anchoredPosition &&
      c.sizeDelta == sizeDelta && c.scale == scale) {
    return;
  }

  // A node without a parent is placed on a zero-size parent at the origin:
  // its anchored position is its position and sizeDelta its size.
  const Rect parentRect = parentLayout ? parentLayout->cache_.rect : Rect{};
  const Vec2 parentSize = parentRect.size();
  const Vec2 anchorLow = parentRect.min() + anchorMin.Scaled(parentSize);
  const Vec2 anchorHigh = parentRect.min() + anchorMax.Scaled(parentSize);
  const Vec2 size = (anchorHigh - anchorLow) + sizeDelta;
  const Vec2 reference = anchorLow + (anchorHigh - anchorLow).Scaled(pivot);

  c.positionInParent = reference + anchoredPosition;
  c.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  if (parentLayout) {
    const WorldTransform& pw = parentLayout->cache_.world;
    c.world.position = pw.Apply(c.positionInParent);
    c.world.scale = pw.scale.Scaled(scale);
  } else {
    c.world.position = c.positionInParent;
    c.world.scale = scale;
  }

  c.valid = true;
  c.parent = parent;
  c.parentStamp = parentStamp;
  c.anchorMin = anchorMin;
  c.anchorMax = anchorMax;
  c.pivot = pivot;
  c.anchoredPosition = anchoredPosition;
  c.sizeDelta = sizeDelta;
  c.scale = scale;
  ++stamp_;
}

// ---- queries

Rect RectLayout::rect() const { return Resolve().rect; }

Vec2 RectLayout::positionInParent() const { return Resolve().positionInParent; }

const WorldTransform& RectLayout::worldTransform() const { return Resolve().world; }

std::array<Vec2, 4> RectLayout::WorldCorners() const {
  const Cache& c = Resolve();
  const Rect& r = c.rect;
  return {c.world.Apply({r.xMin(), r.yMin()}), c.world.Apply({r.xMin(), r.yMax()}),
          c.world.Apply({r.xMax(), r.yMax()}), c.world.Apply({r.xMax(), r.yMin()})};
}

Rect RectLayout::WorldRect() const {
  const auto corners = WorldCorners();
  // Negative scales flip corners, so take the extremes.
  const float x0 = std::min(corners[0].x, corners[2].x);
  const float x1 = std::max(corners[0].x, corners[2].x);
  const float y0 = std::min(corners[0].y, corners[2].y);
  const float y1 = std::max(corners[0].y, corners[2].y);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectLayout::ContainsScreenPoint(Vec2 screen) const {
  const Cache& c = Resolve();
  if (c.world.scale.x == 0.0f || c.world.scale.y == 0.0f) return false;
  return c.rect.Contains(c.world.Invert(screen));
}

// ---- setters

void RectLayout::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

void RectLayout::SetSizeWithCurrentAnchors(Vec2 size) {
  const Node* parent = owner_->parent();
  const Vec2 parentSize = parent ? parent->rect.size() : Vec2{};
  sizeDelta = size - (anchorMax - anchorMin).Scaled(parentSize);
}

void RectLayout::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

}  // namespace tinto
