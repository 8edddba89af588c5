// The bottom bar's tabs; see bottom_button_click.h.
#include "menus/bottom_button_click.h"

#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {

// Select sets the flags and paints the tabs together, so the colors the layout gave them are
// replaced by the library's selected look.
void BottomButtonClick::Start() {
  Validate();
  Select(0);
}

std::vector<std::string> BottomButtonClick::Validate() const {
  WiringCheck check("BottomButtonClick");
  check.Required("Library", Library);
  check.Required("LibraryLabel", LibraryLabel);
  check.Required("Selfie", Selfie);
  check.Required("SelfieLabel", SelfieLabel);
  check.Required("Profile", Profile);
  check.Required("ProfileLabel", ProfileLabel);
  return check.missing();
}

// Either part may be null; the other is still painted.
void BottomButtonClick::Paint(Image* icon, Text* label, Color iconColor, Color labelColor) {
  if (icon) icon->color = iconColor;
  if (label) label->color = labelColor;
}

void BottomButtonClick::PaintTab(Image* icon, Text* label, bool selected) {
  if (selected) {
    Paint(icon, label, kSelected, kSelected);
  } else {
    Paint(icon, label, kUnselectedIcon, kUnselectedLabel);
  }
}

// The flags stay untouched: after Select(0) and PaintSelected(2), a press and release on the
// profile tab leaves it painted unselected, since OnProfileUp reads profile.
void BottomButtonClick::PaintSelected(int tab) {
  PaintTab(Library, LibraryLabel, tab == 0);
  PaintTab(Selfie, SelfieLabel, tab == 1);
  PaintTab(Profile, ProfileLabel, tab == 2);
}

void BottomButtonClick::OnButtonPushed(Button* button) {
  if (!button) return;
  const std::string& tag = button->node()->tag;
  // Stays -1 for an unknown tag, which leaves the current selection as it is.
  int tab = -1;
  if (tag == "LibrBtn") tab = 0;
  if (tag == "SelfieBtn") tab = 1;
  if (tag == "ProfBtn") tab = 2;
  if (tab >= 0) Select(tab);
}

// A tab outside 0 to 2 clears all three flags and paints every tab unselected.
void BottomButtonClick::Select(int tab) {
  library = tab == 0;
  selfie = tab == 1;
  profile = tab == 2;
  PaintSelected(tab);
}

void PressFeedback::OnPointerDown(const PointerEvent&) {
  if (!bar) return;
  if (tab == 0) bar->OnLibraryDown();
  if (tab == 1) bar->OnSelfieDown();
  if (tab == 2) bar->OnProfileDown();
}

// Release only repaints this one tab; the selection changes through Select, which OnButtonPushed
// calls.
void PressFeedback::OnPointerUp(const PointerEvent&) {
  if (!bar) return;
  if (tab == 0) bar->OnLibraryUp();
  if (tab == 1) bar->OnSelfieDoUp();
  if (tab == 2) bar->OnProfileUp();
}

}  // namespace tinto
