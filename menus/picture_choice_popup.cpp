// The picture's choice popup; see picture_choice_popup.h.
#include "menus/picture_choice_popup.h"

#include <string>

#include "platform/core/wiring_check.h"
#include "platform/gfx/texture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace tinto {

namespace {

// Asks what to do with a picture and reports the answer as a string in the closing data. An
// opening starts in OnShowing, which goes back to the choices and may then move straight to a
// question through Ask. Restart and delete pass through Ask and Confirm, while Choose closes at
// once with the word it is given. The state between presses is asked_, empty while the choices
// show, and openedOnQuestion_, which decides where KeepPicture leads.
constexpr const char* kRestart = "restart";
constexpr const char* kDelete = "delete";

}  // namespace

// Any choice other than "restart" gets the delete wording, so a new kind of question needs its own
// branch here and in Ask's button label.
const char* PictureChoicePopup::QuestionFor(const std::string& choice) {
  if (choice == kRestart) return "Start this picture over? Your coloring of it will be erased.";
  return "Delete your coloring of this picture? It goes back to gray.";
}

void PictureChoicePopup::OnShowing(const PopupData& inData) {
  // The popup object may still hold the last opening's question, so both the panels and the flag
  // are reset before the new data is read.
  ShowChoices();
  openedOnQuestion_ = false;
  if (preview) {
    const TexturePtr* texture = inData.empty() ? nullptr : std::any_cast<TexturePtr>(&inData.front());
    preview->texture = texture ? *texture : nullptr;
  }
  // The pointer form of any_cast gives null when the element is of another type, so a char pointer
  // passed here would be ignored and the choices would stay.
  const std::string* ask = inData.size() > 1 ? std::any_cast<std::string>(&inData[1]) : nullptr;
  if (ask && (*ask == kRestart || *ask == kDelete)) {
    Ask(*ask == kRestart ? kRestart : kDelete);
    openedOnQuestion_ = true;
    // The caller's wording has to come after Ask, which writes the standard question into the same
    // text. An empty third element keeps the standard one.
    const std::string* own = inData.size() > 2 ? std::any_cast<std::string>(&inData[2]) : nullptr;
    if (own && !own->empty() && question) question->text = *own;
  }
}

// The word is wrapped in a std::string because readers of the closing data cast to exactly that
// type.
void PictureChoicePopup::Choose(const char* choice) { Hide(false, {std::string(choice)}); }

void PictureChoicePopup::AskRestart() { Ask(kRestart); }

void PictureChoicePopup::AskDelete() { Ask(kDelete); }

void PictureChoicePopup::Ask(const char* choice) {
  asked_ = choice;
  if (question) question->text = QuestionFor(asked_);
  if (confirmLabel) confirmLabel->text = asked_ == kRestart ? "Restart" : "Delete";
  if (choices) choices->SetActive(false);
  if (confirmDelete) confirmDelete->SetActive(true);
}

void PictureChoicePopup::Confirm() {
  if (asked_.empty()) return;
  // The copy keeps the characters alive for Choose after asked_ is cleared. Clearing before the
  // popup closes makes a second press of yes do nothing.
  const std::string choice = asked_;
  asked_.clear();
  Choose(choice.c_str());
}

void PictureChoicePopup::KeepPicture() {
  // An opening on the question never offered the choices, so there is nothing to go back to and
  // keep counts as cancelling.
  if (openedOnQuestion_) {
    asked_.clear();
    Hide(true);
    return;
  }
  ShowChoices();
}

void PictureChoicePopup::ShowChoices() {
  asked_.clear();
  if (choices) choices->SetActive(true);
  if (confirmDelete) confirmDelete->SetActive(false);
}

std::vector<std::string> PictureChoicePopup::Validate() const {
  std::vector<std::string> missing = Popup::Validate();
  WiringCheck check("PictureChoicePopup");
  check.Required("preview", preview);
  check.Required("choices", choices);
  check.Required("confirmDelete", confirmDelete);
  check.Required("question", question);
  check.Required("confirmLabel", confirmLabel);
  missing.insert(missing.end(), check.missing().begin(), check.missing().end());
  return missing;
}

void PictureChoicePopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  map.Remap(preview);
  map.Remap(choices);
  map.Remap(confirmDelete);
  map.Remap(question);
  map.Remap(confirmLabel);
}

}  // namespace tinto
