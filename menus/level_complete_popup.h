// The popup of a finished picture: the picture large, a continue button back
// to the menus, play again and close, and the share and save buttons, which
// hand the picture to the sharing service. A failed save asks for the
// storage permission.
//
// The menu screens it returns to are reached through returnToMenus (show
// the profile list, slide back to the main screen) and play again through
// restartLevel (the open picture starts over); the screen configuration sets
// them, and a step that is not set is skipped.
#pragma once

#include <functional>

#include "platform/core/wiring_check.h"
#include "platform/gfx/texture.h"
#include "popups/popup.h"

namespace tinto {

class RawImage;
class PictureSharing;

class LevelCompletePopup : public Popup {
  TINTO_COMPONENT(LevelCompletePopup)

  // The finished picture shown in the popup.
  RawImage* completedImage = nullptr;
  // The background the shared image is framed with.
  TexturePtr backShare;

  std::function<void()> returnToMenus;
  std::function<void()> restartLevel;
  // The sharing service; set by the screen configuration.
  PictureSharing* sharing = nullptr;
  // What the toast says when a save into the gallery found the disk full.
  std::string diskFullText = "Your picture can't be saved: the disk is full";

  using Popup::Hide;
  void OnShowing(const PopupData& inData) override;

  void OnContinueClicked();
  void on_close_or_No_click();
  // Asks whether to erase the finished coloring; a yes closes the popup and
  // starts the picture over.
  void on_playAgain_click();
  // The popup that asks (the picture choice popup, opened on its question).
  static constexpr const char* kConfirmPopup = "LevelCompletePopup";
  // The sharing buttons: the share sheet, the photo app by name, any app,
  // the gallery.
  void AndroidSharing();
  void OnInstagramButtonClicked();
  void OnShareOtherButtonClicked();
  void OnSaveToDevice();
  // The answer of a save to the gallery: a failure opens the storage
  // permission's popup when the permission is refused, else
  // "permissions_popup".
  void OnSaveToPhotosResponse(bool success);

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 private:
  void PlayAgain();
};

}  // namespace tinto
