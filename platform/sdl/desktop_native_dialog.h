// The native dialog on the desktop: SDL's message box, with the title, the
// message and the three buttons left to right. The box is modal, so the game
// waits while it is open, as it would behind a phone's dialog; the choice is
// delivered from the next frame through the reply queue.
//
// A headless run (no window, or a scripted run that must never wait for a
// person) shows nothing: it logs the dialog and answers -1, as if the player
// had closed it without choosing. The same answer comes when the box cannot
// be shown at all.
#pragma once

#include "platform/device/native_dialog.h"
#include "platform/sdl/desktop_reply_queue.h"

namespace tinto {

class DesktopNativeDialog final : public NativeDialog {
 public:
  static constexpr int kClosedWithoutChoice = -1;

  DesktopNativeDialog(DesktopReplyQueue& replies, bool headless)
      : replies_(replies), headless_(headless) {}

  void Show(std::string_view title, std::string_view message,
            const std::array<std::string, 3>& buttons, ChoiceCallback onChoice) override;

 private:
  DesktopReplyQueue& replies_;
  bool headless_;
};

}  // namespace tinto
