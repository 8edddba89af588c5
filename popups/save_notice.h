// Tells the player, through the toast, that their progress is not being
// saved, and again when it is. It hears the result of every save: a run of
// failures (an autosave every minute on a full disk) shows the failure once,
// and the first save that works after them says so. Where the saves are
// copied into a storage of their own after their files (a browser's
// database), it hears each copy too: progress is saved only once both
// worked. It knows nothing about files: whoever saves reports the result.
//
// The screen configuration puts it beside the toast and hands it the toast.
#pragma once

#include <string>

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class Toast;

class SaveNotice : public Component, public Wired {
  TINTO_COMPONENT(SaveNotice)

 public:
  Toast* toast = nullptr;
  std::string failedText = "Your progress can't be saved right now";
  std::string diskFullText = "Your progress can't be saved: the disk is full";
  std::string workingAgainText = "Progress saved again";

  // The result of one save; diskFull says a failure was for want of room.
  void Report(bool saved, bool diskFull = false);
  // The result of one copy of the saves into their storage; full says it
  // failed for want of room. The next copy that works clears it.
  void ReportStorage(bool written, bool full);
  bool failing() const { return failing_; }

  void RemapReferences(const CloneMap& map) override;
  // It sits on the toast's panel, inactive until a toast shows, so it gets
  // no Start: the wiring test and the first report check the toast.
  std::vector<std::string> Validate() const override;

 private:
  // Tells the change, if the two results together make one.
  void Tell(bool full);
  bool failing_ = false;
  bool filesFailing_ = false;
  bool storageFailing_ = false;
};

}  // namespace tinto
