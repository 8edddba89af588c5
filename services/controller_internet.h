// The network check: the device's own check (a GET with no address), or a
// plain GET of the page address names. When no page comes back, the no-connection panel shows for three seconds; a second
// failure while it shows starts the three seconds again.
//
// The screen configuration sets netConnectionPanel, animator (told "Test"
// when the panel goes) and, when another page should be asked, address.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace tinto {

class ControllerInternet : public Component {
  TINTO_COMPONENT(ControllerInternet)

  Node* netConnectionPanel = nullptr;
  bool isEnablePanelNetConnection = false;
  // The panel's animation: a named flag set on it.
  std::function<void(const std::string& parameter, bool value)> animator;
  float targetTime = -1.0f;
  bool panelTimerRunning = false;
  bool panelWaitingToHide = false;
  // Empty: the device's own connection check (on the desktop, its network
  // status, or the address its settings name), so no outside host is asked.
  std::string address;
  static constexpr float kPanelSeconds = 3.0f;
  static constexpr size_t kPageStart = 80;

  // Bound to controls: asks for the page and shows the panel on failure.
  void CheckNetConnection();
  // The first 80 characters of a good answer's page (NUL-padded, so never
  // empty); empty for any failure.
  static std::string PageStart(int status, const std::string& body);

  void RemapReferences(const CloneMap& map) override;

 protected:
  void FixedUpdate() override;

 private:
  void OnPage(const std::string& page);
};

}  // namespace tinto
