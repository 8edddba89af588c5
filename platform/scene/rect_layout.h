// The rect layout of a node: where its rectangle sits inside the parent's.
//
// anchorMin and anchorMax are fractions of the parent's rectangle; when they
// are equal the node keeps a fixed size (sizeDelta) around that anchor point,
// when they differ the node stretches with the parent and sizeDelta is what
// it adds to the stretched size. pivot is the point of the node's own
// rectangle (0..1) that anchoredPosition places, and the point it scales
// and turns around. The node's localScale and localRotation (degrees about
// the screen axis, counter-clockwise with y up) are read from the node.
// Local coordinates of a node are measured from its pivot; world coordinates
// are the layout units of the 1080 x 1920 reference canvas, y up, which is
// also what "screen position" means for pointer events.
//
// The fields are plain data. Derived values (the local rect, the position in
// the parent, the world transform) are cached per node together with the
// inputs they came from, and recomputed only when an input or an ancestor
// changed; a query walks up the chain of parents to check this.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/rect.h"
#include "platform/core/vec.h"

namespace tinto {

class Node;

// Maps a node's local coordinates to world coordinates. While no node of the
// chain up to the root is turned, this is position + scale * local,
// component-wise, exactly as it always was: a layout without rotation costs
// nothing extra and lands on the same floats. Once something is turned, the
// map is the full 2 x 2 matrix whose columns are the world images of the
// local unit vectors (a turned child of an unevenly scaled parent is skewed,
// and the matrix keeps that exact).
struct WorldTransform {
  Vec2 position;
  // Product of the scales of the chain, signs included (the "lossy" scale).
  Vec2 scale{1.0f, 1.0f};
  // Sum of the rotations of the chain in degrees; a mirrored parent turns
  // the rotations below it the other way. Exact unless a turned node sits
  // under an unevenly scaled one.
  float rotation = 0.0f;
  bool rotated = false;
  // The matrix's columns; kept (and read) only while rotated.
  Vec2 axisX{1.0f, 0.0f};
  Vec2 axisY{0.0f, 1.0f};

  constexpr Vec2 Apply(Vec2 local) const {
    if (!rotated) return position + local.Scaled(scale);
    return position + axisX * local.x + axisY * local.y;
  }
  // A direction and length in local units, in world units (no translation).
  constexpr Vec2 ApplyVector(Vec2 local) const {
    if (!rotated) return local.Scaled(scale);
    return axisX * local.x + axisY * local.y;
  }
  // The inverse map. A flattened transform (zero scale on an axis) has none:
  // unturned, every point maps to 0 on that axis; turned, to the pivot.
  Vec2 Invert(Vec2 world) const {
    if (!rotated) {
      return {scale.x != 0.0f ? (world.x - position.x) / scale.x : 0.0f,
              scale.y != 0.0f ? (world.y - position.y) / scale.y : 0.0f};
    }
    if (Flat()) return {};
    const float det = Determinant();
    const Vec2 d = world - position;
    return {(d.x * axisY.y - d.y * axisY.x) / det, (d.y * axisX.x - d.x * axisX.y) / det};
  }
  // Negative when the map mirrors.
  constexpr float Determinant() const {
    if (!rotated) return scale.x * scale.y;
    return axisX.x * axisY.y - axisY.x * axisX.y;
  }
  // Whether the map squeezes the rect onto a line or a point (it covers nothing).
  constexpr bool Flat() const {
    return rotated ? Determinant() == 0.0f : scale.x == 0.0f || scale.y == 0.0f;
  }
};

class RectLayout {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  explicit RectLayout(Node* owner) : owner_(owner) {}
  RectLayout(const RectLayout&) = delete;
  RectLayout& operator=(const RectLayout& other);

  // The rectangle in local coordinates (its origin is the pivot).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // The pivot's position in the parent's local coordinates.
  Vec2 positionInParent() const;
  const WorldTransform& worldTransform() const;

  // Corners in world coordinates: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec2, 4> WorldCorners() const;
  // The world-space bounding rectangle of the corners (of the turned
  // corners, for a turned rect).
  Rect WorldRect() const;
  Vec2 LocalToWorld(Vec2 local) const { return worldTransform().Apply(local); }
  Vec2 WorldToLocal(Vec2 world) const { return worldTransform().Invert(world); }
  // A screen position (layout units of the canvas) in local coordinates.
  Vec2 ScreenToLocal(Vec2 screen) const { return WorldToLocal(screen); }
  bool ContainsScreenPoint(Vec2 screen) const;

  // Anchors at both corners of the parent and no extra size: fills the parent.
  void Stretch();
  // Keeps the anchors and changes sizeDelta so the rect has this size.
  void SetSizeWithCurrentAnchors(Vec2 size);
  // Fixed-size rect at an anchor point, with the pivot on the same point.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);

  // Brings the cache up to date assuming the parent's is already current;
  // for passes that walk the tree from the root (hit tests, drawing, layout).
  void RefreshFromParent() const;

 private:
  struct Cache {
    bool valid = false;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    float rotation = 0.0f;
    const Node* parent = nullptr;
    uint64_t parentStamp = 0;
    Rect rect;
    Vec2 positionInParent;
    WorldTransform world;
  };

  const Cache& Resolve() const;
  void Update(const RectLayout* parent) const;

  Node* owner_;
  mutable Cache cache_;
  // Bumped whenever the cached values change, so children notice.
  mutable uint64_t stamp_ = 0;
};

}  // namespace tinto
