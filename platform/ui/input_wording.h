// A text worded for the input the player uses: "pinch" and "tap" to a
// finger, "scroll" and "click" to a mouse. It sits beside a Text and
// rewrites it when the Host's input changes (the backend says which).
#pragma once

#include <string>

#include "platform/loop/host.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace tinto {

class InputWording : public Component {
  TINTO_COMPONENT(InputWording)

  std::string touch;
  std::string mouse;

  // The wording for this input.
  const std::string& For(bool mouseInput) const { return mouseInput ? mouse : touch; }

 protected:
  void Update() override {
    const Host* h = host();
    Text* text = GetComponent<Text>();
    if (!h || !text) return;
    const std::string& wanted = For(h->mouseInput);
    if (text->text != wanted) text->text = wanted;
  }
};

}  // namespace tinto
