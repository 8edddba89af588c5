// Image helpers.
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace tinto {

// Prepares image values: keeps the fill in range and sizes the node from its sprite, if it has
// one.
float Image::clampedFillAmount() const { return std::clamp(fillAmount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (!sprite || !node()) return;
  const Rect r = sprite->PixelRect();
  node()->rect.SetSizeWithCurrentAnchors({r.width, r.height});
}

}  // namespace tinto
