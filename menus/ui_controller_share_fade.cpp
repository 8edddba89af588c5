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
    alphaToShowShareButton = 0.0f;
    alphaToShowShareButtonMorePicture = 0.0f;
  }
  wellDoneShown_ = shown;
  if (!shown) return;

  if (timeToShowShareButtons > kShareButtonsDelay) {
    alphaToShowShareButton = std::min(1.0f, alphaToShowShareButton + kShareFadeStep);
  }
  if (timeToShowShareButtons > kMorePicturesDelay) {
    alphaToShowShareButtonMorePicture =
        std::min(1.0f, alphaToShowShareButtonMorePicture + kShareFadeStep);
  }
  for (Graphic* image : shareButtonImages) SetAlpha(image, alphaToShowShareButton);
  for (Text* text : shareButtonTexts) SetAlpha(text, alphaToShowShareButton);
  SetAlpha(morePicturesButton, alphaToShowShareButtonMorePicture);
  timeToShowShareButtons += Time::deltaTime();
}

}  // namespace tinto
