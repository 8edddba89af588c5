// The popup of a finished picture: a dimmed backdrop over the game and a
// card with a cheering title, the finished picture large, share and save,
// play again and continue, and a close button. BuildLevelCompletePopup makes
// it under parent (above everything built before it), puts the popup
// registry there and registers the popup as "level_complete_popup".
#pragma once

namespace tinto {

class Node;
class Button;
class GameController;
class LevelCompletePopup;
class PopupController;
class ScreenBuilder;

struct LevelCompletePopupScreen {
  PopupController* popups = nullptr;
  LevelCompletePopup* popup = nullptr;
  Button* closeButton = nullptr;
  Button* continueButton = nullptr;
  Button* playAgainButton = nullptr;
  // Connected to the sharing service by the scene (ConnectSharing).
  Button* shareButton = nullptr;
  Button* saveButton = nullptr;
  Button* timelapseButton = nullptr;
  // Null until ConnectSharing; hidden where the device has no such app.
  Button* photoAppButton = nullptr;
};

class PictureCompletion;
// The completion shows the popup and bursts its confetti on it.
LevelCompletePopupScreen BuildLevelCompletePopup(ScreenBuilder& ui, Node* parent,
                                                 GameController& controller,
                                                 PictureCompletion& completion);

class PictureSharing;
// Binds share and save to the sharing service, and adds the photo-app button
// where the device can share to an app by name.
void ConnectSharing(ScreenBuilder& ui, LevelCompletePopupScreen& screen, PictureSharing& sharing);

}  // namespace tinto
