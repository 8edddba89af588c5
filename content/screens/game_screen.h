// The coloring screen: top menu (back, progress, theme, music), the picture
// area with its secret overlay and badge, the power-up row, the palette strip
// with its center marker, the magnifier, the finished marks and the
// completion view. BuildGameScreen makes the nodes, hands GameController its
// references and builds its picture layers; the parts whose behaviour lives
// in their own classes (palette, power-ups, numbers and magnifier,
// completion) are wired here too; GameScreen names the nodes for callers.
#pragma once

#include "platform/ui/sprite.h"

namespace tinto {

class Node;
class Image;
class RawImage;
class Text;
class Button;
class ScrollView;
class PictureScrollArea;
class GameController;
class ScreenBuilder;
class PowerUpButton;
class ColorPaletteList;
class PictureCompletion;
class ColoringTheme;

struct GameScreen {
  Node* screen = nullptr;
  // The light and dark look, on the controller's node.
  ColoringTheme* theme = nullptr;

  // ---- top menu
  Button* backButton = nullptr;
  Button* themeButton = nullptr;
  Button* musicButton = nullptr;
  Button* pictureMenuButton = nullptr;
  Text* progressText = nullptr;   // "37%"
  Image* progressFill = nullptr;  // filled horizontally by the progress

  // ---- picture area
  PictureScrollArea* scrollArea = nullptr;

  // ---- power-ups: the round button, its ring, cost and stock
  struct PowerUpButtonNodes {
    Node* node = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;   // the icon
    Image* circle = nullptr;  // the disc behind it (the theme's ring color)
    Text* costText = nullptr;
    Text* quantity = nullptr;
    PowerUpButton* powerUp = nullptr;
  };
  PowerUpButtonNodes bomb, wand, zoom;

  // ---- palette strip
  ColorPaletteList* palette = nullptr;
  ScrollView* paletteScroll = nullptr;
  Node* paletteContent = nullptr;
  Node* centerPalette = nullptr;  // the marker the selected swatch rests under
  // An inactive swatch the palette's pool copies: "color" (disc), "progress"
  // (radial fill), "number" (text), "checkmark" (hidden).
  Node* swatchTemplate = nullptr;

  // ---- completion view (hidden until a picture is finished)
  Node* wellDone = nullptr;
  RawImage* imageWellDone = nullptr;
  Text* randomText = nullptr;
  Text* completionProgressText = nullptr;
  Text* profileText = nullptr;
  Node* wellDoneSecretBadge = nullptr;
  Button* shareButton = nullptr;
  Button* saveButton = nullptr;
  Button* timelapseButton = nullptr;
  // Back to the list for more pictures; it fades in after the share buttons.
  Button* morePicturesButton = nullptr;
  Image* morePicturesImage = nullptr;
  // What happens once a picture is finished, on the controller's node.
  PictureCompletion* completion = nullptr;
  // The confetti burst every confetti of the game copies (inactive).
  Node* confettiTemplate = nullptr;
};

// Builds the screen under parent (stretched over it) for the controller.
GameScreen BuildGameScreen(ScreenBuilder& ui, Node* parent, GameController& controller);

}  // namespace tinto
