// Toast: a message that hides itself; see toast.h.
#include "popups/toast.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/ui/text.h"

namespace tinto {

void Toast::Show(const std::string& message) {
  Log::Debug("toast: ", message);
  message_ = message;
  if (label) label->text = message;
  node()->SetActive(true);
  StopAllRoutines();
  StartRoutine(HideLater());
}

Routine Toast::HideLater() {
  co_await Seconds(showSeconds);
  node()->SetActive(false);
}

}  // namespace tinto
