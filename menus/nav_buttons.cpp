// The navigation buttons; see nav_buttons.h.
#include "menus/nav_buttons.h"

#include "menus/screen_transition_controller.h"
#include "menus/navigator.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {

// A label inside a button navigates with that button.
void MenuNavigationButton::Start() {
  // The search goes up through the parents, so this component can sit on a child of the button.
  Button* button = node()->GetComponentInParent<Button>();
  if (!button) {
    Log::Debug("menu navigation button '", node()->name, "' has no button");
    return;
  }
  button->onClick.AddListener([this] {
    // Checked at each click, so disabling the component silences it while its listener stays on
    // the button.
    if (!enabled()) return;
    if (Navigator* navigator = Navigator::Instance(world())) navigator->ShowMenuScreen(menuScreenId);
  });
}

// Points a clone's icon and text at its own copies.
void MenuNavigationButton::RemapReferences(const CloneMap& map) {
  map.Remap(buttonIcon);
  map.Remap(buttonText);
}

// Looks for the button on its own node only, unlike MenuNavigationButton. The screen controller is
// looked up at the click, so it need not exist yet at Start.
void ScreenTransitionButton::Start() {
  Button* button = node()->GetComponent<Button>();
  if (!button) {
    Log::Debug("screen transition button '", node()->name, "' has no button");
    return;
  }
  button->onClick.AddListener([this] {
    if (!enabled()) return;
    if (auto* screens = ScreenTransitionController::Instance(world())) {
      screens->Show(screenIdToShow, isBackButton, true, nullptr, "");
    }
  });
}

}  // namespace tinto
