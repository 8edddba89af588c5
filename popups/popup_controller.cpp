// PopupController: the popup registry; see popup_controller.h.
#include "popups/popup_controller.h"

#include <utility>

#include "platform/core/log.h"
#include "popups/connection_notice.h"

namespace tinto {

namespace {

// Finds popups by id in the order they were registered and passes the opening data and closing
// callback to the one found. The shorter Show overloads end in the three-argument one, which does
// the lookup. The single-argument overload also drives the connection panel, which a routine hides
// again after kNotReachableSeconds.
constexpr std::string_view kNotReachable = "not_reachable";

}  // namespace

PopupController::PopupInfo::PopupInfo(std::string id, Popup* registered)
    : popupId(std::move(id)),
      popup_(registered),
      node_(registered ? registered->node()->Ref() : NodeRef()) {}

// The raw pointer says nothing about whether the popup still exists, so the node is tested first
// and popup_ is handed out only while that node lives.
Popup* PopupController::PopupInfo::popup() const {
  const Node* node = node_.get();
  return node && !node->destroyed() ? popup_ : nullptr;
}

void PopupController::Show(std::string_view id) {
  if (id == kNotReachable) {
    if (connectionNotice) connectionNotice->ShowPanel(true);
    StartRoutine(WaitForNotReachable());
  }
  // There is no return above, so a popup registered under "not_reachable" opens along with the
  // panel; with none registered, this call only logs.
  Show(id, {}, nullptr);
}

void PopupController::Show(std::string_view id, const PopupData& inData) {
  Show(id, inData, nullptr);
}

void PopupController::Show(std::string_view id, const PopupData& inData,
                           Popup::PopupClosed popupClosed) {
  Popup* popup = GetPopupById(id);
  if (!popup) {
    Log::Debug("PopupController: no popup '", id, "'");
    return;
  }
  popup->Show(inData, std::move(popupClosed));
}

Popup* PopupController::GetPopupById(std::string_view id) const {
  for (const PopupInfo& info : popupInfos) {
    if (info.popupId != id) continue;
    // A popup that is gone does not end the search: a later entry with the same id can still be
    // found.
    if (Popup* popup = info.popup()) return popup;
  }
  return nullptr;
}

std::vector<std::string> PopupController::OpenPopupIds() const {
  std::vector<std::string> open;
  for (const PopupInfo& info : popupInfos) {
    const Popup* popup = info.popup();
    if (popup && popup->IsOpen()) open.push_back(info.popupId);
  }
  for (const auto& [id, ref] : panels_) {
    const Node* panel = ref.get();
    if (panel && !panel->destroyed() && panel->activeInHierarchy()) open.push_back(id);
  }
  return open;
}

void PopupController::RegisterPanel(std::string id, Node* panel) {
  if (panel) panels_.emplace_back(std::move(id), panel->Ref());
}

Routine PopupController::WaitForNotReachable() {
  co_await Seconds(kNotReachableSeconds);
  if (connectionNotice) connectionNotice->ShowPanel(false);
}

}  // namespace tinto
