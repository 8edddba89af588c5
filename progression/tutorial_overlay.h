// The tutorial's overlay parts, each a small component of its own:
//
//   TutorialFollow     keeps an overlay node's center on a control of the
//                      game (plus an offset) while the control exists, so a
//                      screen that slides in brings the overlay along
//   TutorialSpotlight  a dimmed backdrop over the whole canvas with a
//                      rectangular cut-out around one node; the four dark
//                      bands take the taps that miss the cut-out
//   TutorialHand       a pointer that rests beside a control and taps it
//                      (dips and shrinks) once a second
//
// They work on nodes the screen configuration built and allocate nothing
// per frame.
#pragma once

#include <array>

#include "platform/core/vec.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

namespace tinto {

class TutorialFollow : public Component {
  TINTO_COMPONENT(TutorialFollow)

 public:
  NodeRef target;
  Vec2 offset;

  // Puts overlay's center on target's center plus offset now, and keeps it
  // there (a TutorialFollow is added to overlay when it has none).
  static void Follow(Node* overlay, Node* target, Vec2 offset = {});
  // Puts overlay's center on a world position and stops following.
  static void PlaceAt(Node* overlay, Vec2 worldPosition);
  // Moves node so that the center of its rect lands on a world position.
  static void CenterOn(Node* node, Vec2 worldPosition);

 protected:
  void Update() override;
};

class TutorialSpotlight : public Component {
  TINTO_COMPONENT(TutorialSpotlight)

 public:
  // The node the cut-out goes around; none dims everything.
  Node* hole = nullptr;
  // Extra room around the hole on every side.
  float padding = 16.0f;
  // Below, above, left of and right of the hole; children of this node.
  std::array<Node*, 4> bands{};
  // Laid exactly over the cut-out (optional): a dimmed frame whose clear
  // middle gives the cut-out the shape of the control (round corners, a circle).
  Node* frame = nullptr;

  void RemapReferences(const CloneMap& map) override;
  // Lays the bands out around the hole as it is now.
  void Place();

 protected:
  void OnEnable() override { Place(); }
  void Update() override { Place(); }
};

class TutorialHand : public Component {
  TINTO_COMPONENT(TutorialHand)

 public:
  // The picture that moves; a child of this node.
  Node* icon = nullptr;
  float periodSeconds = 1.0f;
  float dip = 28.0f;  // how far the tap moves it down and left
  float pressedScale = 0.85f;
  // A screen drawn over the whole game (the start panel with its agreement):
  // while it is up the hand cannot be seen and keeps still, so a screen
  // waiting on the player draws nothing new.
  Node* coveredBy = nullptr;

  void RemapReferences(const CloneMap& map) override {
    map.Remap(icon);
    map.Remap(coveredBy);
  }

 protected:
  void Update() override;
};

}  // namespace tinto
