// The top menu and the secret overlay follow the zoom, band by band.
#include <gtest/gtest.h>

#include <optional>

#include "game/coloring_theme.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "tests/game/color_numbers_fixture.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Builds by hand the few parts the menu update touches, then calls that update directly, so the
// band tests don't depend on time passing.
class UpMenu : public ::testing::Test {
 protected:
  UpMenu() {
    Node* area = t.root()->CreateChild("picture_area");
    Node* content = area->CreateChild("content");
    scroll = area->AddComponent<PictureScrollArea>();
    scroll->content = content;
    // The zooms under test run from 1.0 to 3.0, well inside these limits.
    scroll->minZoom = 0.5f;
    scroll->maxZoom = 5.0f;
    game = AddGameController(t);
    game->screenReferences().pictureScrollArea = scroll;
    theme = game->node()->AddComponent<ColoringTheme>();
    game->SetTheme(theme);
    auto image = [this](const char* name, Color color) {
      Image* i = t.root()->CreateChild(name)->AddComponent<Image>();
      i->color = color;
      return i;
    };
    // Tinted while the other two buttons start white, so comparing colors later shows that they
    // take the whole color of this button and not just its opacity.
    theme->refs.upButton = image("back", Color::RGBA8(94, 113, 242));
    theme->refs.themeButton = image("theme", Color::White());
    theme->refs.musicButton = image("music", Color::White());
    // Starts fully transparent, and the badge starts switched off, so the test for a picture that
    // is not secret can tell that neither was touched.
    theme->refs.secretPicture = image("secret_picture", Color::White().WithAlpha(0.0f));
    game->screenReferences().secretBadge = t.root()->CreateChild("secret_badge");
    game->screenReferences().secretBadge->SetActive(false);
  }

  // Sets the zoom and runs one update. What an earlier call left behind stays, so the order of
  // calls within a test matters.
  void At(float zoom) {
    scroll->SetCurrentZoom(zoom);
    game->gameUpMenuBehavior();
  }

  // The menu's opacity, or none when it is hidden.
  std::optional<float> Menu() const {
    if (!theme->refs.upButton->node()->activeSelf()) return std::nullopt;
    return theme->refs.upButton->color.a;
  }

  TestHost t;
  // These point into the world held by t and are good for as long as it lives.
  PictureScrollArea* scroll = nullptr;
  GameController* game = nullptr;
  ColoringTheme* theme = nullptr;
};

// The rows share one menu: 1.05 comes after the hidden rows to show that zooming back out switches
// the buttons on again at full opacity.
TEST_F(UpMenu, TopMenuFadesInStepsAndHidesAboveTheLastBand) {
  struct Case { float zoom; std::optional<float> alpha; };
  for (const Case& c : std::vector<Case>{{1.0f, 1.0f}, {1.12f, 0.8f}, {1.16f, 0.6f},
                                         {1.2f, 0.4f}, {1.24f, 0.2f}, {1.27f, std::nullopt},
                                         {3.0f, std::nullopt}, {1.05f, 1.0f},
                                         // 1.1 as a float is just above the bound in double.
                                         {1.1f, 0.8f}}) {
    At(c.zoom);
    EXPECT_EQ(Menu(), c.alpha) << c.zoom;
    for (Image* other : {theme->refs.themeButton, theme->refs.musicButton}) {
      EXPECT_EQ(other->node()->activeSelf(), c.alpha.has_value()) << c.zoom;
      if (c.alpha) {
        EXPECT_EQ(other->color, theme->refs.upButton->color) << c.zoom;
      }
    }
  }
}

// Rows depend on the ones before them, so keep their order. At 2.55 the overlay is 0.3 after the
// 2.4 row but 0.2 after the 3.0 row, because that zoom leaves the old value alone. The badge
// likewise stays off from 3.0 down through 2.5 and returns at 1.5. The last row follows an overlay
// of 1.0, so its 0.5 must be set at 2.0 itself.
TEST_F(UpMenu, SecretOverlayClearsWithTheZoomAndTheBadgeGoesAboveTheLastBand) {
  game->Secret(true);
  struct Case { float zoom; float overlay; bool badge; };
  for (const Case& c : std::vector<Case>{{1.0f, 1.0f, true}, {1.4f, 1.0f, true},
                                         {1.55f, 0.9f, true}, {1.65f, 0.8f, true},
                                         {1.75f, 0.7f, true}, {1.85f, 0.6f, true},
                                         {1.95f, 0.5f, true}, {2.05f, 0.5f, true},
                                         {2.2f, 0.4f, true}, {2.4f, 0.3f, true},
                                         // Between 2.5 and 2.6 nothing changes.
                                         {2.55f, 0.3f, true}, {2.7f, 0.2f, true},
                                         {3.0f, 0.2f, false}, {2.55f, 0.2f, false},
                                         // Exactly on a bound nothing changes either.
                                         {2.5f, 0.2f, false},
                                         // Below 2 the overlay is opaque before the bands apply.
                                         {1.5f, 1.0f, true}, {2.0f, 0.5f, true}}) {
    At(c.zoom);
    EXPECT_FLOAT_EQ(theme->refs.secretPicture->color.a, c.overlay) << c.zoom;
    EXPECT_EQ(game->screenReferences().secretBadge->activeSelf(), c.badge) << c.zoom;
  }
}

// The same zooms would give a secret picture overlays between 0.2 and 1.0, and a badge at all but
// 3.0.
TEST_F(UpMenu, APictureThatIsNotSecretKeepsItsOverlayAndNoBadge) {
  game->Secret(false);
  for (float zoom : {1.0f, 1.4f, 2.2f, 2.7f, 3.0f}) {
    At(zoom);
    EXPECT_EQ(theme->refs.secretPicture->color.a, 0.0f) << zoom;
    EXPECT_FALSE(game->screenReferences().secretBadge->activeSelf()) << zoom;
  }
}

// Makes no direct call to the update: stepping the host's clock has to be enough to bring the menu
// in line with the zoom.
TEST(UpMenuTicks, TheScreenFadesItsMenuOnTheControllersFixedTicks) {
  testing::ColoringScreenFixture screen(testing::DiagonalPicture(20, 9));
  Image* back = screen.host.root()->CreateChild("back")->AddComponent<Image>();
  auto* theme = screen.game->node()->AddComponent<ColoringTheme>();
  screen.game->SetTheme(theme);
  // The theme's other images are left unset here, so the update has to work with the back button
  // alone.
  theme->refs.upButton = back;
  screen.scroll->SetCurrentZoom(1.2f);
  // Long enough for a fixed tick to run. Zoom 1.2 gives 0.4, as in the band table above, and 2.0
  // lies past the last band, so the next step hides the button.
  screen.host.Step(0.05);
  EXPECT_FLOAT_EQ(back->color.a, 0.4f);
  screen.scroll->SetCurrentZoom(2.0f);
  screen.host.Step(0.05);
  EXPECT_FALSE(back->node()->activeSelf());
}

}  // namespace
}  // namespace tinto
