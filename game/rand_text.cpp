// RandText: the cycle of cheering texts; see rand_text.h.
#include "game/rand_text.h"

#include "platform/core/wiring_check.h"
#include "platform/ui/text.h"

namespace tinto {

void RandText::Start() {
  Validate();
  count = 0;
  GetText();
}

void RandText::RemapReferences(const CloneMap& map) { map.Remap(RandomText); }

// Shows the text at count, then advances, so Start leaves count at 1. After index 5 it wraps to 0.
// The index is unchecked, so count must stay within 0 to 5.
void RandText::GetText() {
  if (RandomText) RandomText->text = arrayText[size_t(count)];
  count = count < int(arrayText.size()) - 1 ? count + 1 : 0;
}

std::vector<std::string> RandText::Validate() const {
  WiringCheck check("RandText");
  check.Required("RandomText", RandomText);
  return check.missing();
}

}  // namespace tinto
