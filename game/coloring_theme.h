// The coloring screen's light and dark look. One button toggles a fixed set
// of colors and swaps the header buttons' images; graphics beyond that set
// carry a ThemeColor (game/theme_color.h) and follow too. Every run starts
// light.
//
// The screen configuration puts this component on the coloring screen's
// node, hands it its images and their two looks, and hands it to the
// coloring screen (GameController::SetTheme), which asks which look shows
// (the finished mark, the magnifier's frame) and fades the top buttons.
#pragma once

#include <array>
#include <memory>

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class Image;
class Node;
struct Sprite;

class ColoringTheme : public Component, public Wired {
  TINTO_COMPONENT(ColoringTheme)

 public:
  // What the screen configuration hands over: the tinted elements and the
  // image pairs.
  struct References {
    Image* background = nullptr;
    Image* colorPaletteListImage = nullptr;
    Image* upButton = nullptr;   // back
    Image* themeButton = nullptr;  // theme
    Image* musicButton = nullptr;  // music
    Image* progressTrack = nullptr;  // the progress track
    Image* pictureMenuButton = nullptr;  // what to do with the picture
    Image* downImage = nullptr;
    Image* paletteNotch = nullptr;
    Image* topMenuBackground = nullptr;
    Image* paletteImage = nullptr;
    Image* wand_circle = nullptr;
    Image* bomb_circle = nullptr;
    Image* zoom_circle = nullptr;
    Image* secretPicture = nullptr;  // the secret overlay, faded by the zoom
    Image* secretBack = nullptr;
    // The finished mark in the top bar, one per look.
    Node* completed = nullptr;
    Node* completed_dark = nullptr;
    std::shared_ptr<Sprite> back_light, back_dark;
    std::shared_ptr<Sprite> forLight, forDark;
    std::shared_ptr<Sprite> music_light, music_dark;
    std::shared_ptr<Sprite> pictureMenu_light, pictureMenu_dark;
    std::shared_ptr<Sprite> progress_light, progress_dark;
    std::shared_ptr<Sprite> secret_light, secret_dark;
  };
  References refs;

  // Bound to the theme button: the other look.
  void OnThemeButtonClick();
  // True for the light look.
  bool light() const { return light_; }
  // The top menu's back, theme and music buttons, which fade with the zoom.
  std::array<Image*, 3> TopButtons() const { return {refs.upButton, refs.themeButton, refs.musicButton}; }
  // The secret picture's cover.
  Image* SecretCover() const { return refs.secretPicture; }

  std::vector<std::string> Validate() const override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override { Validate(); }

 private:
  bool light_ = true;
};

}  // namespace tinto
