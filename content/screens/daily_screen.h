// The daily feed's screen: a header with the newest released picture (its
// day, its progress, a play control, the countdown to the next one), then
// the older pictures, newest first, three to a row, under a month panel that
// sticks to the top once it scrolls there and names the month in view.
#pragma once

namespace tinto {

class Button;
class Node;
class ScreenBuilder;
class ScrollView;
class UIController;

struct DailyScreen {
  Node* screen = nullptr;
  ScrollView* scroll = nullptr;
  Button* playButton = nullptr;
  Button* backButton = nullptr;
};

// Builds the screen under main (named "DailyScreen", screen id "daily") and
// hands its parts to the menu controller.
DailyScreen BuildDailyScreen(const ScreenBuilder& ui, Node* main, UIController& menus);

}  // namespace tinto
