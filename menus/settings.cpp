// The settings switches; see settings.h.
#include "menus/settings.h"

#include "model/pref_keys.h"
#include "model/sound_settings.h"
#include "platform/device/device_services.h"
#include "platform/device/local_notifications.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {

// Shows the two switches as stored and flips them on a tap, with the preferences store as the
// source of truth. Start paints both buttons from the store; a click handler reads the stored
// value again, writes its opposite and repaints the button it was given. Without a host or a store
// the buttons stay as they are and clicks do nothing.
Prefs* Settings::prefs() const { return host() ? host()->prefs : nullptr; }

void Settings::Start() {
  Validate();
  if (remindersNote) {
    const Host* h = host();
    const LocalNotifications* notifications = h && h->device ? h->device->notifications : nullptr;
    remindersNote->text = notifications ? notifications->note : std::string();
    // An empty note hides its node, which also covers a missing host, device or notifications
    // service.
    remindersNote->node()->SetActive(!remindersNote->text.empty());
  }
  Prefs* store = prefs();
  if (!store) return;
  // Runs before the read below, so that the value shown already includes the default.
  SetSoundEffectsDefault(store);
  soundEffectsSetting = store->GetInt(PrefKeys::SoundEffects);
  ShowState(soundButton, soundEffectsSetting != kSoundOff);
  ShowState(vibrationButton, store->GetInt(PrefKeys::Vibration) == kVibrationOn);
}

void Settings::ShowState(Button* button, bool on) const {
  if (!button) return;
  if (Image* image = button->node()->GetComponent<Image>()) image->sprite = on ? Enabled : Disabled;
}

void Settings::SwitcherClick(Button* button) {
  Prefs* store = prefs();
  if (!store) return;
  const bool wasOn = store->GetInt(PrefKeys::SoundEffects) == kSoundOn;
  // The test is for kSoundOn, so 2 turns into 1 and any other value into 2.
  store->SetInt(PrefKeys::SoundEffects, wasOn ? kSoundOff : kSoundOn);
  ShowState(button, !wasOn);
}

void Settings::SwitcherClickVibration(Button* button) {
  Prefs* store = prefs();
  if (!store) return;
  const bool wasOn = store->GetInt(PrefKeys::Vibration) == kVibrationOn;
  store->SetInt(PrefKeys::Vibration, wasOn ? kVibrationOff : kVibrationOn);
  ShowState(button, !wasOn);
}

std::vector<std::string> Settings::Validate() const {
  WiringCheck check("Settings");
  check.Required("soundButton", soundButton);
  check.Required("vibrationButton", vibrationButton);
  check.Required("Enabled", Enabled);
  check.Required("Disabled", Disabled);
  return check.missing();
}

void Settings::RemapReferences(const CloneMap& map) {
  map.Remap(soundButton);
  map.Remap(vibrationButton);
  map.Remap(remindersNote);
}

}  // namespace tinto
