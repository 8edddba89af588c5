// One palette swatch: its color, number, progress ring, selection growth
// and tap.
#include "game/color_list_item.h"

#include <string>

#include "game/palette_behavior.h"
#include "model/texture_utilities.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {

namespace {

// Shows one palette color and reports taps on it. Awake finds unset references among the children
// and listens to the button; Setup then gives the swatch its color and index, and a tap sends that
// index out through OnColorClicked. The tap itself does not change selected: that comes back
// through SetSelected.
template <typename T>
T* ChildComponent(Node* node, const char* name) {
  Node* child = node->Find(name);
  return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

void ColorListItem::Awake() {
  if (!colorImage) colorImage = ChildComponent<Image>(node(), "color");
  if (!colorNumberText) colorNumberText = ChildComponent<Text>(node(), "number");
  if (!progress) progress = ChildComponent<Image>(node(), "progress");
  if (!completedCheckmark) completedCheckmark = ChildComponent<Image>(node(), "checkmark");
  if (Button* button = GetComponent<Button>()) {
    if (clickListener_ != 0) button->onClick.RemoveListener(clickListener_);
    clickListener_ = button->onClick.AddListener([this] { OnClick(); });
  }
}

// Points a copied swatch at its own children. Awake cannot do this, since it fills only null
// references, and a copy that kept the old ones would draw into the swatch it came from.
void ColorListItem::RemapReferences(const CloneMap& map) {
  map.Remap(colorImage);
  map.Remap(colorNumberText);
  map.Remap(progress);
  map.Remap(completedCheckmark);
}

// Leaves selected and the scale untouched, so a swatch used again keeps both until SetSelected is
// called.
void ColorListItem::Setup(Color color, int index) {
  itemColor = color;
  colorIndex = index;
  if (colorImage) colorImage->color = color;
  if (colorNumberText) colorNumberText->text = std::to_string(index + 1);
  SetTextColor();
}

void ColorListItem::SetTextColor() {
  if (!colorNumberText) return;
  // The number takes whichever of the two text colors reads better on the swatch.
  colorNumberText->color = ReadableOn(itemColor, darkTextColor, lightTextColor);
}

void ColorListItem::SetSelected(bool isSelected) {
  if (isSelected) {
    // Only a scale of exactly 1 grows, and to a fixed value, so selecting twice still gives 1.22.
    if (node()->localScale == Vec3{1.0f, 1.0f, 1.0f}) {
      node()->localScale = {kSelectedScale, kSelectedScale, kSelectedScale};
    }
    if (PaletteBehavior* strip = PaletteBehavior::Instance(world())) strip->CenterOnItem(node());
  } else {
    node()->localScale = {1.0f, 1.0f, 1.0f};
  }
  selected = isSelected;
}

void ColorListItem::OnClick() {
  if (OnColorClicked) OnColorClicked(colorIndex);
  // Comes after the callback, whose selection may already have called CenterOnItem, so the jump is
  // the last request the strip gets.
  if (PaletteBehavior* strip = PaletteBehavior::Instance(world())) strip->CenterOnItem1(node());
}

std::vector<std::string> ColorListItem::Validate() const {
  // A template built without them found them among its children on Awake.
  WiringCheck check("ColorListItem");
  check.Required("colorImage", colorImage);
  check.Required("colorNumberText", colorNumberText);
  check.Required("progress", progress);
  check.Required("completedCheckmark", completedCheckmark);
  return check.missing();
}

}  // namespace tinto
