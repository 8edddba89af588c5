// The daily countdown; see daily_countdown.h.
#include "menus/daily_countdown.h"

#include <cstring>

#include "platform/core/clock.h"
#include "progression/daily_calendar.h"
#include "platform/loop/host.h"
#include "platform/ui/text.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"

namespace tinto {

void DailyCountdown::Update() { Refresh(); }

void DailyCountdown::Refresh() {
  if (!label || !host()) return;
  // Once the last daily picture is out there is nothing to count down to.
  if (const UIController* menus = UIController::Instance(world());
      menus && menus->dailyFeed().ReleasesEnded()) {
    // Emptying shown_ makes the next running countdown differ from it, so the text is written anew
    // when the label comes back.
    shown_[0] = '\0';
    label->node()->SetActive(false);
    return;
  }
  label->node()->SetActive(true);
  // Holds the eight characters of hh:mm:ss and the terminator, the same size as shown_, so the
  // copy below takes the terminator along and strcmp can read shown_ on the next frame.
  char digits[9];
  DailyCalendar::FormatTimeToRelease(host()->clock().LocalNow(), digits);
  if (std::strcmp(digits, shown_) == 0) return;
  std::memcpy(shown_, digits, sizeof digits);
  label->text = prefix + digits;
}

std::vector<std::string> DailyCountdown::Validate() const {
  WiringCheck check("DailyCountdown");
  check.Required("label", label);
  return check.missing();
}

// A clone has to write to its own label, not to the original's.
void DailyCountdown::RemapReferences(const CloneMap& map) { map.Remap(label); }

}  // namespace tinto
