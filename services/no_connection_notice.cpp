// The no-connection panel; see no_connection_notice.h.
#include "services/no_connection_notice.h"

#include "platform/scene/node.h"

namespace tinto {

void NoConnectionNotice::ShowPanel(bool shown) {
  if (panel) panel->SetActive(shown);
}

void NoConnectionNotice::ShowNoConnectionNotice() {
  ShowPanel(true);
  StartRoutine(HideNotice(++notices_));
}

Routine NoConnectionNotice::HideNotice(int notice) {
  co_await Seconds(kNoticeSeconds);
  // A later failure keeps the panel up for its own seconds.
  if (notice == notices_) ShowPanel(false);
}

std::vector<std::string> NoConnectionNotice::Validate() const {
  WiringCheck check("NoConnectionNotice");
  check.Required("panel", panel);
  return check.missing();
}

}  // namespace tinto
