// The registry of popups by id. Show(id, ...) opens the first registered
// popup with that id; an unknown id is ignored. "not_reachable" also shows
// the no-network panel for a second, registered popup or not.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "popups/popup.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class PopupController : public SingletonComponent<PopupController> {
 public:
  struct PopupInfo {
    std::string popupId;
    Popup* popup = nullptr;
  };

  std::vector<PopupInfo> popupInfos;
  // Shows (true) or hides (false) the no-network panel; set by the screen
  // configuration.
  std::function<void(bool shown)> netConnectionPanel;

  static constexpr double kNotReachableSeconds = 1.0;

  void Show(std::string_view id);
  void Show(std::string_view id, const PopupData& inData);
  void Show(std::string_view id, const PopupData& inData, Popup::PopupClosed popupClosed);
  // The first entry with this id, or null.
  Popup* GetPopupById(std::string_view id) const;

 private:
  Routine WaitForNot_Reachable();
};

}  // namespace tinto
