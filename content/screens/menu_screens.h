// The menus: the main frame with the bottom bar (library, create, profile),
// the categories screen (header carousel, then for each category its tile
// above its row of picture tiles), one category's library, the profile
// with the player's works, and the settings with their two pages; the tile
// templates the lists copy; and the choice popup of a finished picture.
// BuildMenus makes the nodes and wires the switcher and the menu controller;
// MenuScreens names the nodes for callers. Controls a player uses carry
// stable node names (see docs/screens.md).
#pragma once

#include "content/screens/daily_screen.h"

namespace tinto {

class Node;
class Button;
class GameController;
class ScreenBuilder;
class ScreenTransitionController;
class Navigator;
class UIController;
class PopupController;
class ScrollView;
class Settings;
class Text;

struct MenuScreens {
  ScreenTransitionController* screens = nullptr;
  Navigator* navigator = nullptr;
  UIController* menus = nullptr;
  Node* main = nullptr;
  Node* categories = nullptr;
  Node* library = nullptr;
  Node* profile = nullptr;
  Node* settings = nullptr;
  DailyScreen daily;
  Node* game = nullptr;
  ScrollView* categoryScroll = nullptr;
  ScrollView* libraryScroll = nullptr;
  Text* libraryHeader = nullptr;
  Settings* settingsSwitches = nullptr;
  // The profile's achievements tab, for the achievements to fill: the list
  // (a vertical grid in a scroll view), the badges that show while a prize
  // waits (on the profile tab and on the achievements tab) and the count.
  Node* achievementsList = nullptr;
  Node* profileBadge = nullptr;
  Node* achievementsBadge = nullptr;
  Node* achievementsCount = nullptr;
};

// The tile a picture list copies for each picture (preview, progress, the
// day of a daily picture, the finished, secret and lock marks, the peg and
// the See all cover), built under templates, which the caller keeps
// inactive. BuildMenus gives the lists this one; tests and benchmarks of
// the lists use it too.
Node* PictureTileTemplate(const ScreenBuilder& ui, Node* templates);

// Builds the menus under parent. gameScreen is the coloring screen's panel
// (already built); its back button returns to the menus.
MenuScreens BuildMenus(ScreenBuilder& ui, Node* parent, GameController& controller,
                       Node* gameScreen, Button* gameBackButton, PopupController& popups);

}  // namespace tinto
