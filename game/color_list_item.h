// One swatch of the palette strip: a disc tinted with its color, its number
// (color index + 1) in white or, on a near-white color, in black, a ring
// that fills with the share of the color's cells already colored, and a
// check mark kept for the tutorial. A tap on it selects its color and jumps
// the strip so the swatch sits under the center marker.
//
// The screen configuration sets the references; a swatch template built
// without them gets them from its children "color", "number", "progress"
// and "checkmark" when it wakes up. The swatch's own Button calls OnClick.
#pragma once

#include <functional>

#include "platform/core/color.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class Image;
class Text;

class ColorListItem : public Component, public Wired {
  TINTO_COMPONENT(ColorListItem)

  // The selected swatch grows to this scale, never beyond.
  static constexpr float kSelectedScale = 1.22f;
  Image* colorImage = nullptr;
  Text* colorNumberText = nullptr;
  Image* progress = nullptr;
  Image* completedCheckmark = nullptr;
  Color lightTextColor = Color::White();
  Color darkTextColor = Color::Black();
  bool selected = false;
  int colorIndex = 0;
  Color itemColor;
  // Fired with the swatch's color index when it is tapped.
  std::function<void(int)> OnColorClicked;

  void Setup(Color color, int colorIndex);
  void SetTextColor();
  void SetSelected(bool isSelected);
  void OnClick();

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Awake() override;
  void Start() override { Validate(); }

 private:
  // The listener this swatch put on its button; a copy removes the one it
  // inherited so a tap reaches only its own swatch.
  int clickListener_ = 0;
};

}  // namespace tinto
