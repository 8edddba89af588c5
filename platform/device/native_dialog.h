// The system's own dialog box: a title, a message and three buttons.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tinto {

class NativeDialog {
 public:
  // The index of the chosen button (0, 1 or 2), or -1 when the dialog was
  // closed without a choice. Runs on the main thread.
  using ChoiceCallback = std::function<void(int index)>;

  virtual ~NativeDialog() = default;
  virtual void Show(std::string_view title, std::string_view message,
                    const std::array<std::string, 3>& buttons, ChoiceCallback onChoice) = 0;
};

}  // namespace tinto
