// The bottom bar's tabs (library, create, profile): the selected tab's icon
// and label in the accent, the others with a white icon and a light label,
// and the pressed look while a finger is down on a tab.
#pragma once

#include "platform/core/color.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/input.h"
#include "platform/scene/component.h"

namespace tinto {

class Button;
class Image;
class Text;

class BottomButtonClick : public Component, public Wired {
  TINTO_COMPONENT(BottomButtonClick)

  static constexpr Color kSelected{0.3686f, 0.4431f, 0.949f, 1.0f};
  // Readable at 4.5:1 on the bar's white, and plainly not the selected blue.
  static constexpr Color kUnselectedLabel = Color::RGBA8(99, 105, 146);
  static constexpr Color kUnselectedIcon{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kPressed{0.3686f, 0.4431f, 0.949f, 0.5f};

  Image* Library = nullptr;
  Text* LibraryLabel = nullptr;
  Image* Selfie = nullptr;
  Text* SelfieLabel = nullptr;
  Image* Profile = nullptr;
  Text* ProfileLabel = nullptr;
  bool library = true;
  bool selfie = false;
  bool profile = false;

  // By the button's tag: "LibrBtn", "SelfieBtn" or "ProfBtn".
  void OnButtonPushed(Button* button);
  void OnLibraryDown() { Paint(Library, LibraryLabel, kPressed, kPressed); }
  void OnSelfieDown() { Paint(Selfie, SelfieLabel, kPressed, kPressed); }
  void OnProfileDown() { Paint(Profile, ProfileLabel, kPressed, kPressed); }
  void OnLibraryUp() { PaintTab(Library, LibraryLabel, library); }
  void OnProfileUp() { PaintTab(Profile, ProfileLabel, profile); }
  void OnSelfieDoUp() { PaintTab(Selfie, SelfieLabel, false); }

  // The given tab selected (0 library, 1 create, 2 profile) and the three
  // painted so; the press look goes back to this on release.
  void Select(int tab);
  // The three tabs painted with the given one selected, without changing
  // which one the press look goes back to.
  void PaintSelected(int tab);

  static void Paint(Image* icon, Text* label, Color iconColor, Color labelColor);
  static void PaintTab(Image* icon, Text* label, bool selected);
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
};

// Hands a tab's pointer down and up to its callbacks: the press feedback of
// the bottom bar. It sits beside the tab's button.
class PressFeedback : public Component, public IPointerDownHandler, public IPointerUpHandler {
  TINTO_COMPONENT(PressFeedback)

  BottomButtonClick* bar = nullptr;
  int tab = 0;  // 0 library, 1 create, 2 profile

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
};

}  // namespace tinto
