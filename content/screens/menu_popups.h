// The popups the menus and the device services open by id, beyond the
// level-complete popup and the choice popup of a finished picture: the
// three missing-permission popups ("permissions_popup_camera",
// "permissions_popup_storage", "permissions_popup") and "not_reachable";
// and the stars of the level-complete popup. BuildMenuPopups makes them in
// the popup layer and registers them.
#pragma once

namespace tinto {

class Node;
class PopupController;
class ScreenBuilder;
class UIController;
struct LevelCompletePopupScreen;

struct MenuPopups {
  Node* cameraPermission = nullptr;
  Node* storagePermission = nullptr;
  Node* savePermission = nullptr;
  Node* notReachable = nullptr;
};

MenuPopups BuildMenuPopups(ScreenBuilder& ui, PopupController& popups, UIController& menus,
                           LevelCompletePopupScreen& levelComplete);

}  // namespace tinto
