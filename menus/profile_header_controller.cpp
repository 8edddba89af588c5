// The profile's header; see profile_header_controller.h.
#include "menus/profile_header_controller.h"

#include <string>

#include "menus/ui_controller.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace tinto {

// Polls the sizes of the menus' picture lists and copies them into two labels, while tab buttons
// move the underline along a separate path that shares no state with the counts. Start lights the
// achievements line, so a tab is marked before a button is pushed.
void ProfileHeaderController::Start() {
  Validate();
  Underline(down_image_achievements);
}

std::vector<std::string> ProfileHeaderController::Validate() const {
  WiringCheck check("ProfileHeaderController");
  check.Required("progressed", progressed);
  check.Required("done", done);
  check.Required("down_image_achievements", down_image_achievements);
  check.Required("down_image_progress", down_image_progress);
  check.Required("down_image_done", down_image_done);
  return check.missing();
}

void ProfileHeaderController::Underline(Node* shown) {
  for (Node* line : {down_image_achievements, down_image_progress, down_image_done}) {
    // Unwired lines are skipped; if shown itself is null, every wired line goes dark.
    if (line) line->SetActive(line == shown);
  }
}

void ProfileHeaderController::submenuButtonPushed(Button* button) {
  if (!button) return;
  const std::string& tag = button->node()->tag;
  // Tags are compared exactly, and an unknown one leaves the underline where it was.
  if (tag == "AchievesButton") Underline(down_image_achievements);
  if (tag == "InProgrButton") Underline(down_image_progress);
  if (tag == "DoneBtn") Underline(down_image_done);
}

// The texts change only when a count does, so an idle tick lays nothing out.
void ProfileHeaderController::FixedUpdate() {
  UIController* ui = UIController::Instance(world());
  if (!ui) return;
  const int inProgress = ui->lists().GetProgressQuantity();
  const int finished = ui->lists().GetDoneQuantity();
  // The remembered count starts at -1, which no list size equals, so a first count of 0 still
  // writes "0".
  if (progressed && inProgress != shownProgressed_) {
    progressed->text = std::to_string(inProgress);
    shownProgressed_ = inProgress;
  }
  if (done && finished != shownDone_) {
    done->text = std::to_string(finished);
    shownDone_ = finished;
  }
}

}  // namespace tinto
