// The finished picture's choice popup; see picture_choice_popup.h.
#include "menus/picture_choice_popup.h"

#include <string>

#include "platform/core/wiring_check.h"
#include "platform/gfx/texture.h"
#include "platform/ui/raw_image.h"

namespace tinto {

void PictureChoicePopup::OnShowing(const PopupData& inData) {
  // The popup may have been left on the delete question last time; each opening starts from the
  // three choices.
  KeepPicture();
  if (!preview) return;
  const TexturePtr* texture = inData.empty() ? nullptr : std::any_cast<TexturePtr>(&inData.front());
  // Without a texture in the data the preview is cleared, so an earlier picture does not linger.
  preview->texture = texture ? *texture : nullptr;
}

// The choice travels as a std::string because PictureListItem::OnItemPopupClosed casts to that
// type; a const char* in the data would be ignored there.
void PictureChoicePopup::Choose(const char* choice) { Hide(false, {std::string(choice)}); }

void PictureChoicePopup::AskDelete() {
  if (choices) choices->SetActive(false);
  if (confirmDelete) confirmDelete->SetActive(true);
}

void PictureChoicePopup::KeepPicture() {
  if (choices) choices->SetActive(true);
  if (confirmDelete) confirmDelete->SetActive(false);
}

std::vector<std::string> PictureChoicePopup::Validate() const {
  std::vector<std::string> missing = Popup::Validate();
  WiringCheck check("PictureChoicePopup");
  check.Required("preview", preview);
  check.Required("choices", choices);
  check.Required("confirmDelete", confirmDelete);
  missing.insert(missing.end(), check.missing().begin(), check.missing().end());
  return missing;
}

void PictureChoicePopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  map.Remap(preview);
  map.Remap(choices);
  map.Remap(confirmDelete);
}

}  // namespace tinto
