// Confetti over a prize popup; see prize_confetti.h.
#include "progression/prize_confetti.h"

#include "game/confetti.h"

namespace tinto {

void PrizeConfetti::Burst(Node* popup) const { Confetti::BurstUnder(burstTemplate, popup); }

std::vector<std::string> PrizeConfetti::Validate() const {
  WiringCheck check("PrizeConfetti");
  check.Required("burstTemplate", burstTemplate);
  return check.missing();
}

}  // namespace tinto
