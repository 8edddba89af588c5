// A text counting down to the next daily picture, released every day at
// 18:00 local time: "prefix hh:mm:ss". It is written once a second, not
// every frame.
#pragma once

#include <string>

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class Text;

class DailyCountdown : public Component, public Wired {
  TINTO_COMPONENT(DailyCountdown)

  Text* label = nullptr;
  std::string prefix = "New in ";

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override {
    Validate();
    Refresh();
  }
  void Update() override;

 private:
  void Refresh();
  char shown_[9] = {};
};

}  // namespace tinto
