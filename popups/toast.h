// A short message near the top of the screen that goes away by itself
// ("Saved to ~/Pictures/Tinto", "Copied to the clipboard"). It takes no taps,
// so the game goes on underneath. A new message replaces the one showing and
// starts its time again. A long message (a long folder name) wraps, breaking
// inside a word where it must, and the panel grows down to hold it.
//
// The component sits on the toast's panel; the screen configuration sets
// label (the message, inset by padding on every side) and leaves the panel
// inactive.
#pragma once

#include <string>

#include "platform/scene/singleton_component.h"

namespace tinto {

class Text;

class Toast : public SingletonComponent<Toast> {
 public:
  Text* label = nullptr;
  float showSeconds = 2.5f;
  // The panel's height for one line, and the label's inset from its edges.
  float minHeight = 110.0f;
  float padding = 24.0f;

  void Show(const std::string& message);
  const std::string& message() const { return message_; }
  // How long a message stays: showSeconds, and longer for a long one.
  double ReadingSeconds(const std::string& message) const;

 private:
  Routine HideLater(double seconds);
  void FitHeight();

  std::string message_;
};

}  // namespace tinto
