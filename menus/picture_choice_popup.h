// What to do with a finished picture tapped in a list: look at it again
// ("continue"), color it from the start ("restart") or clear its progress
// ("delete"). The choice is the first element of the closing data; closing
// without a choice reports cancelled. Delete asks once more: it shows the
// confirmation, whose own delete reports "delete" and whose keep goes back
// to the three choices.
#pragma once

#include "popups/popup.h"

namespace tinto {

class RawImage;

class PictureChoicePopup : public Popup {
  TINTO_COMPONENT(PictureChoicePopup)

  // The finished picture, handed over as the first element of the opening data.
  RawImage* preview = nullptr;
  // The three choices and the question that follows delete; one shows at a time.
  Node* choices = nullptr;
  Node* confirmDelete = nullptr;

  using Popup::Hide;
  void OnShowing(const PopupData& inData) override;
  // Closes with the choice ("continue", "restart" or "delete").
  void Choose(const char* choice);
  // Delete's first press: asks whether to erase the coloring.
  void AskDelete();
  // The confirmation's keep: back to the choices.
  void KeepPicture();

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;
};

}  // namespace tinto
