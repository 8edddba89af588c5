// SDL_ShowMessageBox behind DesktopNativeDialog.
#include "platform/sdl/desktop_native_dialog.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tinto {

// Turns a title, a message and up to three labels into one modal box and reduces the outcome to a
// single index. The headless, failed and answered paths all leave their result in choice and meet
// at the same Post, so onChoice runs later from the reply queue, not inside Show.
void DesktopNativeDialog::Show(std::string_view title, std::string_view message,
                               const std::array<std::string, 3>& buttons,
                               ChoiceCallback onChoice) {
  int choice = kClosedWithoutChoice;
  if (headless_) {
    Log::Info("dialog \"", title, "\": \"", message, "\" [", buttons[0], " | ", buttons[1], " | ",
              buttons[2], "] not shown in a headless run; answered as closed");
  } else {
    // SDL wants zero-terminated strings, which a string_view does not promise; these copies must
    // outlive the box.
    const std::string titleText(title);
    const std::string messageText(message);
    // A button without a label is left out; the others keep their index.
    std::vector<SDL_MessageBoxButtonData> data;
    for (int i = 0; i < int(buttons.size()); ++i) {
      if (!buttons[size_t(i)].empty()) data.push_back({0, i, buttons[size_t(i)].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = titleText.c_str();
    box.message = messageText.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    int pressed = kClosedWithoutChoice;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
      Log::Warning("dialog \"", title, "\" cannot be shown (", SDL_GetError(),
                   "); answered as closed");
    } else {
      // Each button's id is its array index, so the third gives 2 even when the second is left
      // out.
      choice = pressed >= 0 && pressed < int(buttons.size()) ? pressed : kClosedWithoutChoice;
    }
  }
  if (onChoice) replies_.Post([onChoice = std::move(onChoice), choice] { onChoice(choice); });
}

}  // namespace tinto
