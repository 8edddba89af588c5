// A native dialog for tests: it records what was shown and waits for the
// test to choose a button, or chooses one by itself when autoChoice is set.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/native_dialog.h"

namespace tinto {

class FakeNativeDialog final : public NativeDialog {
 public:
  struct Shown {
    std::string title;
    std::string message;
    std::array<std::string, 3> buttons;
  };

  void Show(std::string_view title, std::string_view message,
            const std::array<std::string, 3>& buttons, ChoiceCallback onChoice) override {
    shown.push_back({std::string(title), std::string(message), buttons});
    pending_ = std::move(onChoice);
    if (autoChoice) Choose(*autoChoice);
  }

  // Answers the open dialog with button index (-1: closed); false when none is open.
  bool Choose(int index) {
    if (!pending_) return false;
    ChoiceCallback answer = std::move(pending_);
    pending_ = nullptr;
    answer(index);
    return true;
  }
  bool open() const { return pending_ != nullptr; }

  std::optional<int> autoChoice;
  std::vector<Shown> shown;

 private:
  ChoiceCallback pending_;
};

}  // namespace tinto
