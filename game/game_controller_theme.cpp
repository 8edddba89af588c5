// The coloring screen's light and dark look: one button toggles a fixed set
// of colors and swaps the header buttons' images.
#include "game/game_controller.h"
#include "game/theme_color.h"
#include "platform/scene/world.h"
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
  if (themeRefs.background) themeRefs.background->color = look.background;
  Tint(themeRefs.colorPaletteListImage, look.surface);
  Show(themeRefs.upButton, toDark ? themeRefs.back_dark : themeRefs.back_light);
  Show(themeRefs.themeButton, toDark ? themeRefs.forDark : themeRefs.forLight);
  Show(themeRefs.musicButton, toDark ? themeRefs.music_dark : themeRefs.music_light);
  Show(themeRefs.progressTrack, toDark ? themeRefs.progress_dark : themeRefs.progress_light);
  Show(themeRefs.pictureMenuButton, toDark ? themeRefs.pictureMenu_dark : themeRefs.pictureMenu_light);
  for (Image* image : {themeRefs.downImage, themeRefs.paletteNotch, themeRefs.topMenuBackground})
    Tint(image, look.background);
  Tint(themeRefs.paletteImage, look.surface);
  for (Image* ring : {themeRefs.wand_circle, themeRefs.bomb_circle, themeRefs.zoom_circle})
    Tint(ring, look.ring);
  Show(themeRefs.secretPicture, toDark ? themeRefs.secret_dark : themeRefs.secret_light);
  Tint(themeRefs.secretBack, look.background);
  if (toDark) {
    SwapMark(screenRefs.completed, screenRefs.completed_dark);
  } else {
    SwapMark(screenRefs.completed_dark, screenRefs.completed);
  }
  theme = !toDark;
  // What the configuration themes beyond the fixed set, hidden parts included.
  for (ThemeColor* color : world()->root()->GetComponentsInChildren<ThemeColor>(true)) {
    color->Apply(theme);
  }
}

}  // namespace tinto
