// A track button's look: the play image while its track is silent, the stop
// image while it plays, and a border once it has been tapped.
#pragma once

#include "platform/scene/component.h"

namespace tinto {

class ChangeImageMusicButton : public Component {
  TINTO_COMPONENT(ChangeImageMusicButton)

  Node* PlayImage = nullptr;
  Node* StopImage = nullptr;
  Node* Border = nullptr;

  // Bound to the track button: swaps play and stop and shows the border.
  void ChangeImage();
  // Back to the silent look (another track started).
  void ShowStopped();

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace tinto
