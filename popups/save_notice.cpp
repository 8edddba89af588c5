// The save notice; see save_notice.h.
#include "popups/save_notice.h"

#include "platform/core/log.h"
#include "popups/toast.h"

namespace tinto {

// Merges the results of the saves and of their storage copies into one state, and shows a toast
// only when that state changes.
void SaveNotice::Report(bool saved, bool diskFull) {
  filesFailing_ = !saved;
  Tell(diskFull);
}

void SaveNotice::ReportStorage(bool written, bool full) {
  storageFailing_ = !written;
  Tell(full);
}

void SaveNotice::Tell(bool full) {
  // One notice per change, not per save.
  const bool failing = filesFailing_ || storageFailing_;
  // If a save fails, then a copy fails, then a save works, the last two reports return here; the
  // next copy that works tells the player.
  if (failing == failing_) return;
  failing_ = failing;
  const std::string& text = !failing_ ? workingAgainText : full ? diskFullText : failedText;
  Log::Info("notice: ", text);
  if (toast) toast->Show(text);
  else Validate();
}

std::vector<std::string> SaveNotice::Validate() const {
  WiringCheck check("SaveNotice");
  check.Required("toast", toast);
  return check.missing();
}

void SaveNotice::RemapReferences(const CloneMap& map) { map.Remap(toast); }

}  // namespace tinto
