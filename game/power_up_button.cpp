// PowerUpButton: the look of a power-up button; see power_up_button.h.
#include "game/power_up_button.h"

#include <algorithm>
#include <string>

#include "platform/scene/node.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {

void PowerUpButton::SetCost(int cost) {
  if (costText) costText->text = std::to_string(cost);
}

void PowerUpButton::SetQuantity(int amount) {
  if (!quantity) return;
  quantity->text = amount <= 0 ? "+" : std::to_string(amount);
  if (quantityBadge) {
    // Two digits fit the round badge; each further one widens it by about
    // a digit's width of the bold label.
    const float extra = float(std::max<size_t>(quantity->text.size(), 2) - 2) * 0.36f * badgeHeight;
    quantityBadge->rect.sizeDelta.x = badgeHeight + extra;
  }
}

void PowerUpButton::SetSelected(bool isSelected) {
  selected_ = isSelected;
  if (image) {
    // A look without a sprite leaves the image as it was, yet selected_ and the scale still
    // change.
    const SpritePtr& look = isSelected ? selectedImage : normalImage;
    if (look) image->sprite = look;
  }
  // The scale is assigned, not multiplied, so selecting twice stays at 1.15 and deselecting gives
  // exactly 1. It replaces whatever scale the node had before.
  const float scale = isSelected ? kSelectedScale : 1.0f;
  node()->localScale = {scale, scale, 1.0f};
}

void PowerUpButton::RemapReferences(const CloneMap& map) {
  map.Remap(image);
  map.Remap(costText);
  map.Remap(quantity);
  map.Remap(quantityBadge);
}

std::vector<std::string> PowerUpButton::Validate() const {
  WiringCheck check("PowerUpButton");
  check.Required("image", image);
  check.Required("normalImage", normalImage);
  check.Required("selectedImage", selectedImage);
  // A button whose cost is always one use shows none.
  check.Optional("costText", costText);
  check.Required("quantity", quantity);
  return check.missing();
}

}  // namespace tinto
