// The first-run tutorial's overlays: for each of the twelve steps a dimmed
// backdrop with a cut-out around the control the step is about, a hand that
// taps it, one line of text and, over controls, the overlay button that
// presses the real one; a Skip control on every step; the screen blocker of
// the well-done pause; and the "tutorial_popup" with the prize. BuildTutorial
// makes them above the screens and wires the Tutorial controller.
#pragma once

namespace tinto {

class Button;
class CategoryInfo;
class GameController;
class Node;
class PopupController;
class ScreenBuilder;
class Tutorial;
struct GameScreen;
struct LevelCompletePopupScreen;
struct MenuScreens;
struct ProgressionScreens;

struct TutorialScreen {
  Tutorial* tutorial = nullptr;
  Node* layer = nullptr;
  Node* popup = nullptr;
  Button* skipButton = nullptr;
  Button* getPrizeButton = nullptr;
};

// tutorialCategory holds the tutorial picture's file (null: no tutorial). It
// must outlive the world.
TutorialScreen BuildTutorial(ScreenBuilder& ui, Node* parent, Node* controllers, GameController& gc,
                             const CategoryInfo* tutorialCategory, GameScreen& game,
                             MenuScreens& menus, ProgressionScreens& progression,
                             LevelCompletePopupScreen& levelComplete, PopupController& popups);

}  // namespace tinto
