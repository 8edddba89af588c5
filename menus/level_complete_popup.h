// The popup of a finished picture: the picture large, a continue button back
// to the menus, play again and close. Sharing and saving the picture are not
// here yet; a failed save's answer already asks for the storage permission.
//
// The menu screens it returns to are reached through returnToMenus (show
// the profile list, slide back to the main screen) and play again through
// restartLevel (the open picture starts over); the screen configuration sets
// them, and a step that is not set is skipped.
#pragma once

#include <functional>

#include "popups/popup.h"
#include "platform/gfx/texture.h"

namespace tinto {

class RawImage;

class LevelCompletePopup : public Popup {
  TINTO_COMPONENT(LevelCompletePopup)

  // The finished picture shown in the popup.
  RawImage* completedImage = nullptr;
  // The background the shared image is framed with.
  TexturePtr backShare;

  std::function<void()> returnToMenus;
  std::function<void()> restartLevel;

  using Popup::Hide;
  void OnShowing(const PopupData& inData) override;

  void OnContinueClicked();
  void on_close_or_No_click();
  void on_playAgain_click();
  // The answer of a save to the gallery.
  void OnSaveToPhotosResponse(bool success);

  void RemapReferences(const CloneMap& map) override;
};

}  // namespace tinto
