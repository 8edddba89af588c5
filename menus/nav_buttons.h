// The two buttons that move between screens without code of their own: a
// menu navigation button shows a menu screen of the bottom bar's set (the
// navigator's), a
// screen transition button slides the screen switcher to a screen. Each
// adds its click action to the button on its node before its first frame;
// a disabled component's action does nothing.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace tinto {

class Image;
class Text;

class MenuNavigationButton : public Component {
  TINTO_COMPONENT(MenuNavigationButton)

  std::string menuScreenId;
  Image* buttonIcon = nullptr;
  Text* buttonText = nullptr;
  Color normalColor = Color::White();
  Color selectedColor = Color::White();

  // The bottom bar paints its tabs itself; nothing to do here.
  void SetSelected(bool selected) { (void)selected; }
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override;
};

class ScreenTransitionButton : public Component {
  TINTO_COMPONENT(ScreenTransitionButton)

  std::string screenIdToShow;
  bool isBackButton = false;

 protected:
  void Start() override;
};

}  // namespace tinto
