// The click burst of a colored cell: a ring and a dot in the cell's color
// that grow past the cell and fade out, then switch their node off. Bursts
// are copies of a template kept in a ClickEffects pool and played again and
// again, so coloring a cell allocates nothing once the pool is warm.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/scene/component.h"

namespace tinto {

class Image;
class Node;
class ObjectPool;

class ClickBurst : public Component {
  TINTO_COMPONENT(ClickBurst)

  float durationSeconds = 0.3f;
  float startScale = 0.35f;
  float endScale = 1.35f;

  // Starts from the beginning in this color (its alpha included).
  void Play(Color color);
  bool playing() const { return playing_; }
  Color color() const { return color_; }


 protected:
  // The images are found once, when the burst is made (a copy finds its own).
  void Awake() override;
  void Update() override;

 private:
  void Show(float t);

  std::vector<Image*> images_;
  Color color_;
  float elapsed_ = 0.0f;
  bool playing_ = false;
};

// The bursts ready to play, one pool per template (the coloring screen has
// one for screens under 2000 pixels high and one for taller ones). Lives on
// the node the bursts are shown under.
class ClickEffects : public Component {
  TINTO_COMPONENT(ClickEffects)

  // Enough for a drag that colors a cell on every tick while the earlier
  // bursts still play.
  static constexpr int kBurstsInAdvance = 24;

  // Makes the pool of a template (once per template).
  void Prepare(Node* templateObject);
  // A burst of the template at a screen position, playing in this color;
  // null when the template has no pool.
  ClickBurst* Play(Node* templateObject, Vec2 screenPosition, Color color);

 private:
  struct Pool {
    Node* templateObject = nullptr;
    std::shared_ptr<ObjectPool> pool;
  };
  std::vector<Pool> pools_;
};

}  // namespace tinto
