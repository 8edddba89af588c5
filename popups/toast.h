// A short message at the bottom of the screen that goes away by itself
// ("Saved to ~/Pictures/Tinto", "Copied to the clipboard"). It takes no taps,
// so the game goes on underneath. A new message replaces the one showing and
// starts its time again.
//
// The component sits on the toast's panel; the screen configuration sets
// label (the message) and leaves the panel inactive.
#pragma once

#include <string>

#include "platform/scene/singleton_component.h"

namespace tinto {

class Text;

class Toast : public SingletonComponent<Toast> {
 public:
  Text* label = nullptr;
  float showSeconds = 2.5f;

  void Show(const std::string& message);
  const std::string& message() const { return message_; }

 private:
  Routine HideLater();

  std::string message_;
};

}  // namespace tinto
