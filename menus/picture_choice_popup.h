// What to do with a picture: look at it again or go on coloring
// ("continue"), color it from the start ("restart") or clear its progress
// ("delete"). The choice is the first element of the closing data; closing
// without a choice reports cancelled. Restart and delete both erase the
// player's coloring, so each asks once more: the question shows in place of
// the three choices, its yes reports the choice and its keep goes back to
// the choices.
//
// Opened with a second element "restart" or "delete" in the opening data,
// the popup shows that question at once (a step that erases a picture asks
// with it), in the words of a third element when there is one; keep then
// closes it, cancelled.
#pragma once

#include "popups/popup.h"

namespace tinto {

class RawImage;
class Text;

class PictureChoicePopup : public Popup {
  TINTO_COMPONENT(PictureChoicePopup)

  // The picture, handed over as the first element of the opening data.
  RawImage* preview = nullptr;
  // The three choices and the question that follows restart or delete; one
  // shows at a time.
  Node* choices = nullptr;
  Node* confirmDelete = nullptr;
  // The question and its yes button's label, set for the choice asked about.
  Text* question = nullptr;
  Text* confirmLabel = nullptr;

  using Popup::Hide;
  void OnShowing(const PopupData& inData) override;
  // Closes with the choice ("continue", "restart" or "delete").
  void Choose(const char* choice);
  // Restart's or delete's first press: asks whether to erase the coloring.
  void AskRestart();
  void AskDelete();
  // The question's yes: closes with the choice asked about.
  void Confirm();
  // The question's keep: back to the choices, or closed when the popup was
  // opened on the question.
  void KeepPicture();
  // The choice the question asks about, empty while the choices show.
  const std::string& asked() const { return asked_; }

  static const char* QuestionFor(const std::string& choice);

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 private:
  void Ask(const char* choice);
  void ShowChoices();

  std::string asked_;
  bool openedOnQuestion_ = false;
};

}  // namespace tinto
