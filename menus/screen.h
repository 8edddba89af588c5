// A screen: one full-size panel that the screen switcher slides in and out.
// Screens with behaviour of their own override Initialize (once, before the
// switcher's first frame) and OnShowing (each time the panel is shown, with
// the caller's data).
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace tinto {

class Screen : public Component {
  TINTO_COMPONENT(Screen)

  std::string id;

  virtual void Initialize() {}
  virtual void OnShowing(const std::string& data) { (void)data; }
  // The panel's rectangle: the node the component sits on.
  Node* RectT() const { return node(); }
};

}  // namespace tinto
