// ShareButtonsFade: the fade-in of the completion view's share buttons.
#include "menus/share_buttons_fade.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tinto {
namespace {

// Our pills carry their color in the image's own color (the sprite is
// white), so images keep it like texts do; only the alpha moves.
void SetAlpha(Graphic* graphic, float alpha) {
  if (graphic) graphic->color = graphic->color.WithAlpha(alpha);
}

}  // namespace

void ShareButtonsFade::AddShareButton(Node* button) {
  if (!button) return;
  for (Image* image : button->GetComponentsInChildren<Image>(true)) images_.push_back(image);
  for (Text* text : button->GetComponentsInChildren<Text>(true)) texts_.push_back(text);
}

void ShareButtonsFade::Tick(float deltaTime) {
  if (!view_) return;
  const bool shown = view_->activeInHierarchy();
  if (shown && !viewShown_) {
    shownFor_ = 0.0f;
    shareAlpha_ = 0.0f;
    morePicturesAlpha_ = 0.0f;
  }
  viewShown_ = shown;
  if (!shown) return;

  if (shownFor_ > kShareButtonsDelay) shareAlpha_ = std::min(1.0f, shareAlpha_ + kShareFadeStep);
  if (shownFor_ > kMorePicturesDelay) {
    morePicturesAlpha_ = std::min(1.0f, morePicturesAlpha_ + kShareFadeStep);
  }
  for (Graphic* image : images_) SetAlpha(image, shareAlpha_);
  for (Text* text : texts_) SetAlpha(text, shareAlpha_);
  SetAlpha(morePictures_, morePicturesAlpha_);
  shownFor_ += deltaTime;
}

}  // namespace tinto
