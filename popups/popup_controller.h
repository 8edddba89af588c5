// The registry of popups by id. Show(id, ...) opens the first registered
// popup with that id; an unknown id is ignored. "not_reachable" also shows
// the no-network panel for a second, registered popup or not.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/singleton_component.h"
#include "popups/popup.h"

namespace tinto {

class ConnectionNotice;

class PopupController : public SingletonComponent<PopupController> {
 public:
  // A registered popup. Popups can be destroyed while registered, so the
  // entry holds its node weakly and a popup that is gone is no longer found.
  struct PopupInfo {
    PopupInfo(std::string id, Popup* registered);
    std::string popupId;
    // The popup, or null once it is gone.
    Popup* popup() const;

   private:
    Popup* popup_ = nullptr;
    NodeRef node_;
  };

  std::vector<PopupInfo> popupInfos;
  // The no-network panel (popups/connection_notice.h); set by the screen
  // configuration.
  ConnectionNotice* connectionNotice = nullptr;

  static constexpr double kNotReachableSeconds = 1.0;

  void Show(std::string_view id);
  void Show(std::string_view id, const PopupData& inData);
  void Show(std::string_view id, const PopupData& inData, Popup::PopupClosed popupClosed);
  // The first entry with this id, or null.
  Popup* GetPopupById(std::string_view id) const;
  // Registers a panel that shows as a popup without being one (the daily
  // bonus, the music sheet, a prize): it is open while it shows.
  void RegisterPanel(std::string id, Node* panel);
  // The ids of the open popups, in registry order (a popup registered under
  // two ids is listed under both), then the panels that show.
  std::vector<std::string> OpenPopupIds() const;

 private:
  std::vector<std::pair<std::string, NodeRef>> panels_;

  Routine WaitForNotReachable();
};

}  // namespace tinto
