// A color that follows the coloring screen's light and dark look. The theme
// switches a fixed set of the screen's images itself; the screen
// configuration puts one of these on any other graphic that must change with
// it (the completion card and its texts), with the color of each look.
#pragma once

#include "platform/core/color.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/ui/graphic.h"

namespace tinto {

class ThemeColor : public Component {
  TINTO_COMPONENT(ThemeColor)

  // The graphic recolored; the first graphic on this node when unset.
  Graphic* graphic = nullptr;
  Color light = Color::White();
  Color dark = Color::White();

  void Apply(bool lightTheme) {
    if (!graphic) graphic = GetComponent<Graphic>();
    if (graphic) graphic->color = lightTheme ? light : dark;
  }
  void RemapReferences(const CloneMap& map) override { map.Remap(graphic); }
};

}  // namespace tinto
