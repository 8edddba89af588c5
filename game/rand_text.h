// A text element that cheers the player with one of six short texts, the
// next one on every GetText(); it starts at "WELL DONE!".
#pragma once

#include <array>
#include <string>

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class Text;

class RandText : public Component, public Wired {
  TINTO_COMPONENT(RandText)

  Text* RandomText = nullptr;
  int count = 0;
  std::array<std::string, 6> arrayText{"WELL DONE!",  "YOU ROCK!",   "YOU ROLE!",
                                       "GOOD FOR YOU!", "KEEP IT UP!", "WE PROUD OF YOU!"};

  void GetText();
  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
};

}  // namespace tinto
