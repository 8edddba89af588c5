// RandText: the cycle of cheering texts; see rand_text.h.
#include "game/rand_text.h"

#include "platform/ui/text.h"

namespace tinto {

void RandText::Start() {
  count = 0;
  GetText();
}

void RandText::RemapReferences(const CloneMap& map) { map.Remap(RandomText); }

void RandText::GetText() {
  if (RandomText) RandomText->text = arrayText[size_t(count)];
  count = count < int(arrayText.size()) - 1 ? count + 1 : 0;
}

}  // namespace tinto
