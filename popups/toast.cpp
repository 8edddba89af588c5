// Toast: a message that hides itself; see toast.h.
#include "popups/toast.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/ui/text.h"

namespace tinto {

// Puts a message on the panel, fits the height to it and hides it after its reading time. The
// label gets its text before FitHeight measures it. Older routines are stopped first, so an
// earlier message's timer cannot hide this one.
void Toast::Show(const std::string& message) {
  Log::Debug("toast: ", message);
  message_ = message;
  if (label) label->text = message;
  FitHeight();
  node()->SetActive(true);
  StopAllRoutines();
  StartRoutine(HideLater(ReadingSeconds(message)));
}

void Toast::FitHeight() {
  if (!label) return;
  float low = 0.0f;
  float high = 0.0f;
  bool any = false;
  for (const TextVertex& v : label->geometry().vertices) {
    // The first vertex sets both bounds; starting from 0 would stretch the height of text lying
    // wholly on one side of it.
    low = any ? std::min(low, v.position.y) : v.position.y;
    high = any ? std::max(high, v.position.y) : v.position.y;
    any = true;
  }
  const float text = any ? high - low : 0.0f;
  node()->rect.sizeDelta.y = std::max(minHeight, text + 2.0f * padding);
}

double Toast::ReadingSeconds(const std::string& message) const {
  // A second more for every 25 characters past the first 40.
  const double extra = message.size() > 40 ? double(message.size() - 40) / 25.0 : 0.0;
  // A message of 90 bytes adds 2 s to showSeconds: 4.5 s by default.
  return double(showSeconds) + extra;
}

Routine Toast::HideLater(double seconds) {
  co_await Seconds(seconds);
  node()->SetActive(false);
}

}  // namespace tinto
