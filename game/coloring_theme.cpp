// The coloring screen's light and dark look; see coloring_theme.h.
#include "game/coloring_theme.h"

#include "game/theme_color.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"

namespace tinto {

namespace {

// One look's colors: background also tints the bar images and the secret picture's back, surface
// the palette, ring the wand, bomb and zoom circles.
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

// A missing sprite leaves the image with the one it has instead of blanking it.
void Show(Image* image, const std::shared_ptr<Sprite>& sprite) {
  if (image && sprite) image->sprite = sprite;
}

// Moves the finished mark over to the other look's, when one is shown.
void SwapMark(Node* from, Node* to) {
  // Only a mark that is on moves over; when both are off, as before a picture is finished, a theme
  // change must not bring one up.
  if (from && from->activeSelf()) {
    from->SetActive(false);
    if (to) to->SetActive(true);
  }
}

}  // namespace

void ColoringTheme::OnThemeButtonClick() {
  // light_ holds the look being left until it is flipped further down, so the choices in between
  // go by toDark. On the first click light_ is true, so toDark is true and kDark is used.
  const bool toDark = light_;
  const ThemeColors& look = toDark ? kDark : kLight;
  if (refs.background) refs.background->color = look.background;
  Tint(refs.colorPaletteListImage, look.surface);
  Show(refs.upButton, toDark ? refs.back_dark : refs.back_light);
  Show(refs.themeButton, toDark ? refs.forDark : refs.forLight);
  Show(refs.musicButton, toDark ? refs.music_dark : refs.music_light);
  Show(refs.progressTrack, toDark ? refs.progress_dark : refs.progress_light);
  Show(refs.pictureMenuButton, toDark ? refs.pictureMenu_dark : refs.pictureMenu_light);
  for (Image* image : {refs.downImage, refs.paletteNotch, refs.topMenuBackground}) Tint(image, look.background);
  Tint(refs.paletteImage, look.surface);
  for (Image* ring : {refs.wand_circle, refs.bomb_circle, refs.zoom_circle}) Tint(ring, look.ring);
  Show(refs.secretPicture, toDark ? refs.secret_dark : refs.secret_light);
  Tint(refs.secretBack, look.background);
  if (toDark) {
    SwapMark(refs.completed, refs.completed_dark);
  } else {
    SwapMark(refs.completed_dark, refs.completed);
  }
  light_ = !toDark;
  // What the configuration themes beyond the fixed set, hidden parts included.
  for (ThemeColor* color : world()->root()->GetComponentsInChildren<ThemeColor>(true)) {
    // light_ has to be flipped before this loop, because each ThemeColor is handed the new look
    // from it; flipped afterwards, they would show the opposite of the fixed set.
    color->Apply(light_);
  }
}

// Every reference is required here although the click skips null ones, so a gap is reported by
// name and not just seen as an element that keeps its old look. Some reported names differ from
// the fields: upButton1 is themeButton, progr_light is progress_light.
std::vector<std::string> ColoringTheme::Validate() const {
  WiringCheck check("ColoringTheme");
  check.Required("background", refs.background);
  check.Required("colorpaletteList", refs.colorPaletteListImage);
  check.Required("upButton", refs.upButton);
  check.Required("upButton1", refs.themeButton);
  check.Required("upButton2", refs.musicButton);
  check.Required("upButton3", refs.progressTrack);
  check.Required("pictureMenuButton", refs.pictureMenuButton);
  check.Required("downImage", refs.downImage);
  check.Required("downImage1", refs.paletteNotch);
  check.Required("downImage2", refs.topMenuBackground);
  check.Required("paletteImage", refs.paletteImage);
  check.Required("wand_circle", refs.wand_circle);
  check.Required("bomb_circle", refs.bomb_circle);
  check.Required("zoom_circle", refs.zoom_circle);
  check.Required("secretPicture", refs.secretPicture);
  check.Required("secretBack", refs.secretBack);
  check.Required("completed", refs.completed);
  check.Required("completed_dark", refs.completed_dark);
  check.Required("back_light", refs.back_light);
  check.Required("back_dark", refs.back_dark);
  check.Required("forLight", refs.forLight);
  check.Required("forDark", refs.forDark);
  check.Required("music_light", refs.music_light);
  check.Required("music_dark", refs.music_dark);
  check.Required("pictureMenu_light", refs.pictureMenu_light);
  check.Required("pictureMenu_dark", refs.pictureMenu_dark);
  check.Required("progr_light", refs.progress_light);
  check.Required("progr_dark", refs.progress_dark);
  check.Required("secret_light", refs.secret_light);
  check.Required("secret_dark", refs.secret_dark);
  return check.missing();
}

// Points a copy's references at its own nodes, where the map knows them. The loop runs over the
// addresses of the fields so that Remap can change each in place. Sprites are shared between
// copies and stay out. A new Image or Node reference must be added here, or a copy would keep the
// original's.
void ColoringTheme::RemapReferences(const CloneMap& map) {
  for (Image** image : {&refs.background, &refs.colorPaletteListImage, &refs.upButton, &refs.themeButton,
                        &refs.musicButton, &refs.progressTrack, &refs.pictureMenuButton, &refs.downImage,
                        &refs.paletteNotch, &refs.topMenuBackground, &refs.paletteImage, &refs.wand_circle,
                        &refs.bomb_circle, &refs.zoom_circle, &refs.secretPicture, &refs.secretBack}) {
    map.Remap(*image);
  }
  map.Remap(refs.completed);
  map.Remap(refs.completed_dark);
}

}  // namespace tinto
