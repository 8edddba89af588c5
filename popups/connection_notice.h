// The no-connection panel as the parts below the services see it: the
// "not_reachable" popup shows it while it waits, and a request that finds
// no connection shows it for a few seconds. The services own the panel; the
// screen configuration hands it to the popup registry
// (PopupController::connectionNotice), where the menus and the popups find it.
#pragma once

namespace tinto {

class ConnectionNotice {
 public:
  virtual ~ConnectionNotice() = default;
  virtual void ShowPanel(bool shown) = 0;
  // The panel for a few seconds, counted again from a later call.
  virtual void ShowNoConnectionNotice() = 0;
};

}  // namespace tinto
