// ControllerInternet: the network check; see controller_internet.h.
#include "services/controller_internet.h"

#include "platform/core/log.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"

namespace tinto {

// Turns a page request into a string that is empty only on failure, which OnPage takes as offline:
// it shows the panel and starts a countdown that FixedUpdate runs down before hiding it. A missing
// network service takes the same path as a failed request.
std::string ControllerInternet::PageStart(int status, const std::string& body) {
  if (status < 200 || status > 298) return {};
  std::string start = body.substr(0, kPageStart);
  // OnPage judges by emptiness alone, so a good answer with an empty body must still give a
  // non-empty string.
  start.resize(kPageStart, '\0');
  return start;
}

void ControllerInternet::CheckNetConnection() {
  Host* h = host();
  Network* network = h && h->device ? h->device->network : nullptr;
  if (!network) {
    Log::Debug("ControllerInternet: no network service; counting as offline");
    OnPage({});
    return;
  }
  // The answer may come after this component is gone.
  NodeRef self(node());
  network->Get(address, [this, self](const HttpResponse& response) {
    if (!self.get()) return;
    if (response.status == 0) Log::Debug("ControllerInternet: ", response.error);
    OnPage(PageStart(response.status, response.body));
  });
}

void ControllerInternet::OnPage(const std::string& page) {
  if (!page.empty()) return;
  // Set before the early return below, so a repeated failure renews the countdown without
  // switching the panel on again.
  targetTime = kPanelSeconds;
  panelTimerRunning = true;
  panelWaitingToHide = true;
  if (isEnablePanelNetConnection) return;
  if (!netConnectionPanel) {
    Log::Debug("ControllerInternet: netConnectionPanel is not set");
    return;
  }
  isEnablePanelNetConnection = true;
  if (animator) animator("Test", false);
  netConnectionPanel->SetActive(true);
}

void ControllerInternet::FixedUpdate() {
  if (panelTimerRunning) targetTime -= Time::deltaTime();
  // targetTime starts below zero and stays there after hiding; panelWaitingToHide keeps this to
  // one run per countdown.
  if (targetTime <= 0.0f && panelWaitingToHide) {
    if (animator) animator("Test", true);
    if (netConnectionPanel) netConnectionPanel->SetActive(false);
    isEnablePanelNetConnection = false;
    panelTimerRunning = false;
    panelWaitingToHide = false;
  }
}

void ControllerInternet::RemapReferences(const CloneMap& map) { map.Remap(netConnectionPanel); }

}  // namespace tinto
