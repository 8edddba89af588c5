// The settings screen's two switches: sound effects and vibration, each
// stored in the preferences store and shown by its button's image (Enabled
// or Disabled). A fresh install has sound on and vibration off. Below them,
// what the device says about its reminders, where it says something.
#pragma once

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"
#include "platform/ui/sprite.h"

namespace tinto {

class Button;
class Image;
class Prefs;
class Text;

class Settings : public Component, public Wired {
  TINTO_COMPONENT(Settings)

  static constexpr int kSoundOn = 2;
  static constexpr int kSoundOff = 1;
  static constexpr int kVibrationOn = 1;
  static constexpr int kVibrationOff = 0;

  Button* soundButton = nullptr;
  Button* vibrationButton = nullptr;
  Text* remindersNote = nullptr;  // optional
  SpritePtr Enabled;
  SpritePtr Disabled;
  int soundEffectsSetting = 0;

  void SwitcherClick(Button* button);
  void SwitcherClickVibration(Button* button);

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;

 private:
  Prefs* prefs() const;
  void ShowState(Button* button, bool on) const;
};

}  // namespace tinto
