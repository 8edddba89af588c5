// The music popup; see music_popup.h.
#include "services/music_popup.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"

namespace tinto {

// Puts the sheet at restingPosition before activating the node, so the popup appears with it
// already in place; without a container, Open changes nothing and Validate reports it.
void MusicPopup::Open() {
  if (!container) {
    Log::Debug("MusicPopup: no container; the popup stays shut");
    return;
  }
  container->rect.anchoredPosition.x = restingPosition;
  node()->SetActive(true);
}

std::vector<std::string> MusicPopup::Validate() const {
  WiringCheck check("MusicPopup");
  check.Required("container", container);
  return check.missing();
}

}  // namespace tinto
