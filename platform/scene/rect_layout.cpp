// The rect layout's derived values and their cache.
#include "platform/scene/rect_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/node.h"

namespace tinto {
namespace {

// Cosine and sine of an angle in degrees, exact at whole quarter turns so a
// node turned by 90 or 180 degrees keeps its edges on whole units.
void CosSinDegrees(float degrees, float& c, float& s) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d == 0.0f) {
    c = 1.0f, s = 0.0f;
  } else if (d == 90.0f) {
    c = 0.0f, s = 1.0f;
  } else if (d == 180.0f) {
    c = -1.0f, s = 0.0f;
  } else if (d == 270.0f) {
    c = 0.0f, s = -1.0f;
  } else {
    const double radians = double(d) * std::numbers::pi / 180.0;
    c = float(std::cos(radians));
    s = float(std::sin(radians));
  }
}

// The matrix of a turned node: its own map is turn(rotation) * scale, and the
// parent's matrix takes its two columns into the world. Upright chains never
// come here, and their axes are never read.
void Turn(const WorldTransform& parent, Vec2 scale, float rotation, WorldTransform& world) {
  float cs, sn;
  CosSinDegrees(rotation, cs, sn);
  world.axisX = parent.ApplyVector(Vec2{cs, sn} * scale.x);
  world.axisY = parent.ApplyVector(Vec2{-sn, cs} * scale.y);
}

}  // namespace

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
  const float rotation = owner_->localRotation;
  const uint64_t parentStamp = parentLayout ? parentLayout->stamp_ : 0;
  Cache& c = cache_;
  if (c.valid && c.parent == parent && c.parentStamp == parentStamp && c.anchorMin == anchorMin &&
      c.anchorMax == anchorMax && c.pivot == pivot && c.anchoredPosition == anchoredPosition &&
      c.sizeDelta == sizeDelta && c.scale == scale && c.rotation == rotation) {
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
    const bool parentMirrored = pw.scale.x * pw.scale.y < 0.0f;
    c.world.rotation = parentMirrored ? pw.rotation - rotation : pw.rotation + rotation;
    c.world.rotated = pw.rotated || rotation != 0.0f;
    if (c.world.rotated) Turn(pw, scale, rotation, c.world);
  } else {
    c.world.position = c.positionInParent;
    c.world.scale = scale;
    c.world.rotation = rotation;
    c.world.rotated = rotation != 0.0f;
    if (c.world.rotated) Turn(WorldTransform{}, scale, rotation, c.world);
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
  c.rotation = rotation;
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
  // Negative scales flip corners and rotation turns them, so take the
  // extremes of all four.
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectLayout::ContainsScreenPoint(Vec2 screen) const {
  const Cache& c = Resolve();
  if (c.world.Flat()) return false;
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
