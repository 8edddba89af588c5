// The coloring screen's light and dark look: one button toggles a fixed set
// of colors and swaps the header buttons' images.
#include "model/game_controller.h"
#include "platform/ui/image.h"

namespace tinto {

namespace {

struct ThemeColors {
  Color background;
  Color surface;
  Color ring;
};

constexpr ThemeColors kLight{Color::RGBA8(255, 255, 255), Color::RGBA8(240, 239, 253),
                             Color::White()};
constexpr ThemeColors kDark{Color::RGBA8(29, 26, 26), Color::RGBA8(87, 87, 87),
                            Color::RGBA8(87, 87, 87)};

void Tint(Image* image, Color color) {
  if (image) image->color = color;
}

void Show(Image* image, const std::shared_ptr<Sprite>& sprite) {
  if (image && sprite) image->sprite = sprite;
}

// Moves the finished mark over to the other look's, when one is shown.
void SwapMark(Node* from, Node* to) {
  if (from && from->activeSelf()) {
    from->SetActive(false);
    if (to) to->SetActive(true);
  }
}

}  // namespace

void GameController::OnThemeButtonClick() {
  const bool toDark = theme;
  const ThemeColors& look = toDark ? kDark : kLight;
  if (background) background->color = look.background;
  Tint(colorpaletteList, look.surface);
  Show(upButton, toDark ? back_dark : back_light);
  Show(upButton1, toDark ? forDark : forLight);
  Show(upButton2, toDark ? music_dark : music_light);
  Show(upButton3, toDark ? progr_dark : progr_light);
  for (Image* image : {downImage, downImage1, downImage2}) Tint(image, look.background);
  Tint(paletteImage, look.surface);
  for (Image* ring : {wand_circle, bomb_circle, zoom_circle}) Tint(ring, look.ring);
  Show(secretPicture, toDark ? secret_dark : secret_light);
  Tint(secretBack, look.background);
  if (toDark) {
    SwapMark(completed, completed_dark);
  } else {
    SwapMark(completed_dark, completed);
  }
  theme = !toDark;
}

}  // namespace tinto
