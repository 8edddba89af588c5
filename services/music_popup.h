// The music popup of the coloring screen: its sheet of tracks slides in
// from where it rests. The screen configuration puts this component on the
// popup's panel and hands it the sheet; the music button opens it.
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class MusicPopup : public Component, public Wired {
  TINTO_COMPONENT(MusicPopup)

 public:
  // The sliding sheet, and where it rests (its horizontal anchored position).
  Node* container = nullptr;
  float restingPosition = 0.0f;

  // The sheet back in its place, the popup shown.
  void Open();

  std::vector<std::string> Validate() const override;
  void RemapReferences(const CloneMap& map) override { map.Remap(container); }

 protected:
  void Start() override { Validate(); }
};

}  // namespace tinto
