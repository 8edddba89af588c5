// Alpha groups along a node's chain of parents.
#include "platform/ui/alpha_group.h"

#include "platform/scene/node.h"

namespace tinto {

// Both queries walk from the node up to the root, skipping disabled and destroyed groups. Nested
// alphas of 0.5 and 0.5 give 0.25; a null node gives 1.
float AlphaGroup::EffectiveAlpha(const Node* node) {
  float alpha = 1.0f;
  for (const Node* n = node; n; n = n->parent()) {
    for (const auto& c : n->components()) {
      const auto* group = dynamic_cast<const AlphaGroup*>(c.get());
      if (group && group->enabled() && !group->destroyed()) alpha *= group->alpha;
    }
  }
  return alpha;
}

bool AlphaGroup::Interactable(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    for (const auto& c : n->components()) {
      const auto* group = dynamic_cast<const AlphaGroup*>(c.get());
      // One blocking group settles the answer, so the walk ends here.
      if (group && group->enabled() && !group->destroyed() && !group->interactable) return false;
    }
  }
  return true;
}

}  // namespace tinto
