// Confetti over the popups that hand out a prize: an achievement's prize,
// the daily bonus and the tutorial's prize. One per world; whoever opens
// such a popup asks for a burst under it. The burst is a copy of the same
// template the finished picture's confetti uses, which the screen
// configuration hands over.
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class PrizeConfetti : public SingletonComponent<PrizeConfetti>, public Wired {
 public:
  // The confetti burst to copy (inactive; copies start it).
  Node* burstTemplate = nullptr;

  // A burst under the popup; one that is closed shows it when it opens.
  void Burst(Node* popup) const;

  std::vector<std::string> Validate() const override;
  void RemapReferences(const CloneMap& map) override { map.Remap(burstTemplate); }

 protected:
  void Start() override { Validate(); }
};

}  // namespace tinto
