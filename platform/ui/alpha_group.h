// An alpha group multiplies the alpha of everything drawn in its subtree;
// nested groups multiply. It can also make its subtree ignore pointers
// (blocksRaycasts) or make the buttons in it unusable (interactable).
#pragma once

#include "platform/scene/component.h"

namespace tinto {

class Node;

class AlphaGroup : public Component {
  TINTO_COMPONENT(AlphaGroup)

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  HitRule hitRule() const override {
    return blocksRaycasts ? HitRule::None : HitRule::BlockSubtree;
  }

  // The product of the alphas of the enabled groups on node and its parents.
  static float EffectiveAlpha(const Node* node);
  // False when an enabled group on node or a parent is not interactable.
  static bool Interactable(const Node* node);
};

}  // namespace tinto
