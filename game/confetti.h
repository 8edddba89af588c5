// A confetti burst: colored pieces shoot up and out from the center of the
// node, fall back under gravity while they flutter (their width swings as if
// they turned), fade out at the end, and the burst removes its node.
//
// Keep an inactive node with this component as a template; every copy that
// becomes active bursts once (BurstUnder makes them). A
// copy under a closed popup waits and bursts when the popup opens; a burst
// whose popup closes before it is over goes with it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/scene/component.h"
#include "platform/ui/sprite.h"

namespace tinto {

class Image;

class Confetti : public Component {
  TINTO_COMPONENT(Confetti)

  int pieceCount = 90;
  float durationSeconds = 2.4f;
  // Launch speed range (layout units per second) and the cone around
  // straight up, in radians to each side.
  float minSpeed = 900.0f;
  float maxSpeed = 1900.0f;
  float spread = 1.1f;
  float gravity = 2600.0f;
  // Air drag per second: the share of the speed kept after one second.
  float drag = 0.35f;
  Vec2 pieceSize{26.0f, 16.0f};
  // Drawn solid when null.
  SpritePtr sprite;
  std::vector<Color> colors{Color::RGBA8(94, 113, 242), Color::RGBA8(235, 153, 0),
                            Color::RGBA8(89, 201, 14),  Color::RGBA8(242, 94, 135),
                            Color::RGBA8(255, 206, 48), Color::RGBA8(64, 196, 230)};
  uint32_t seed = 1;
  bool destroyWhenDone = true;

  // A copy of the template under parent, on top of its siblings; it bursts
  // at once (or when parent first shows). Nothing without both.
  static void BurstUnder(Node* burstTemplate, Node* parent);

  // Seconds since the burst started; pieces left flying.
  float elapsed() const { return elapsed_; }
  size_t pieces() const { return pieces_.size(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Piece {
    Node* node = nullptr;
    Image* image = nullptr;
    Vec2 position;
    Vec2 velocity;
    float flutterPhase = 0.0f;
    float flutterSpeed = 0.0f;
    Color color;
  };
  float Random01();

  std::vector<Piece> pieces_;
  float elapsed_ = 0.0f;
  uint32_t state_ = 0;
};

}  // namespace tinto
