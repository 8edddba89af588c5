// UIController: the fade-in of the completion view's share buttons.
#include <algorithm>

#include "menus/ui_controller.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

// Our pills carry their color in the image's own color (the sprite is
// white), so images keep it like texts do; only the alpha moves.
void SetAlpha(Graphic* graphic, float alpha) {
  if (graphic) graphic->color = graphic->color.WithAlpha(alpha);
}

}  // namespace

void UIController::ShareButtonsTick() {
  if (!wellDoneView) return;
  // The view appearing is a picture just finished (or reopened finished):
  // the fade starts over from clear.
  const bool shown = wellDoneView->activeInHierarchy();
  if (shown && !wellDoneShown_) {
    timeToShowShareButtons = 0.0f;
    alfaToShowShareButton = 0.0f;
    alfaToShowShareButtonMorePicture = 0.0f;
  }
  wellDoneShown_ = shown;
  if (!shown) return;

  if (timeToShowShareButtons > kShareButtonsDelay) {
    alfaToShowShareButton = std::min(1.0f, alfaToShowShareButton + kShareFadeStep);
  }
  if (timeToShowShareButtons > kMorePicturesDelay) {
    alfaToShowShareButtonMorePicture =
        std::min(1.0f, alfaToShowShareButtonMorePicture + kShareFadeStep);
  }
  for (Graphic* image : shareButtonImages) SetAlpha(image, alfaToShowShareButton);
  for (Text* text : shareButtonTexts) SetAlpha(text, alfaToShowShareButton);
  SetAlpha(morePicturesButton, alfaToShowShareButtonMorePicture);
  timeToShowShareButtons += Time::deltaTime();
}

}  // namespace tinto
