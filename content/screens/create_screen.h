// The create screen: a header with the back button, the square camera
// mosaic in its frame, and below it the controls of each state: the shot,
// the camera switch and the gallery while capturing; the size slider and
// Create in the preview (under "You're Amazing!"); a turning circle while
// the picture is made. BuildCreateScreen makes the nodes and wires the
// controller; the caller adds the panel to the screen switcher and the
// menus. Controls carry stable node names (see docs/screens/README.md).
#pragma once

namespace tinto {

class Button;
class CreatePictureController;
class GalleryList;
class Node;
class ScreenBuilder;
class SelfieBackButton;
class TopBar;

struct CreateScreen {
  Node* screen = nullptr;
  CreatePictureController* controller = nullptr;
  SelfieBackButton* back = nullptr;
  Button* backButton = nullptr;
};

// Builds the panel "CreateScreen" (screen id "create") under parent.
CreateScreen BuildCreateScreen(const ScreenBuilder& ui, Node* parent);

// The game's own photo picker (node "gallery_list"), over everything under
// parent, hidden until a pick opens it.
GalleryList* BuildGalleryList(const ScreenBuilder& ui, Node* parent);

// Puts the profile picture on the profile's avatar box: a tap picks a new one.
TopBar* BuildProfilePicture(const ScreenBuilder& ui, Node* avatar);

}  // namespace tinto
