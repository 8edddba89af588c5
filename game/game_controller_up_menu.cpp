// The top menu and the secret overlay follow the zoom: the menu fades out
// in steps as the player zooms in, and a secret picture's cover grows
// clearer. Every band's bounds are strict and compared in double precision,
// so a zoom exactly on a bound leaves everything as it was.
#include <array>
#include <initializer_list>

#include "game/coloring_theme.h"
#include "game/game_controller.h"
#include "game/picture_scroll_area.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"

namespace tinto {

namespace {

struct Band {
  double low;
  double high;
  float alpha;
};

constexpr Band kMenuBands[] = {
    {1.1, 1.14, 0.8f}, {1.14, 1.18, 0.6f}, {1.18, 1.22, 0.4f}, {1.22, 1.26, 0.2f}};
constexpr double kMenuShownBelow = 1.1;
constexpr double kMenuHiddenAbove = 1.26;
// Two zooms above the last band at which the menu is left as it is.
constexpr double kMenuKeptAt[] = {1.3, 1.34};

constexpr Band kSecretBands[] = {{1.3, 1.5, 1.0f}, {1.5, 1.6, 0.9f}, {1.6, 1.7, 0.8f},
                                 {1.7, 1.8, 0.7f}, {1.8, 1.9, 0.6f}, {1.9, 2.1, 0.5f},
                                 {2.1, 2.3, 0.4f}, {2.3, 2.5, 0.3f}};
constexpr double kSecretOpaqueBelow = 2.0;
constexpr Band kSecretFaintBand{2.6, 2.9, 0.2f};
constexpr double kSecretBadgeHiddenAbove = 2.9;

bool Inside(double z, const Band& band) { return z > band.low && z < band.high; }

void SetAlpha(Image* image, float alpha) {
  if (image) image->color.a = alpha;
}

void SetShown(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void GameController::gameUpMenuBehavior() {
  if (!screenRefs.pictureScrollArea || !theme_) return;
  const double z = double(screenRefs.pictureScrollArea->CurrentZoom());
  const std::array<Image*, 3> buttons = theme_->TopButtons();
  Image* const cover = theme_->SecretCover();

  // The other two buttons take the first one's color at the same opacity.
  auto showMenu = [&buttons](float alpha) {
    Image* first = buttons[0];
    if (first) {
      first->node()->SetActive(true);
      first->color.a = alpha;
    }
    for (Image* button : {buttons[1], buttons[2]}) {
      if (!button) continue;
      button->node()->SetActive(true);
      button->color = (first ? first->color : button->color).WithAlpha(alpha);
    }
  };
  if (z < kMenuShownBelow) {
    showMenu(1.0f);
  } else if (z > kMenuHiddenAbove && z != kMenuKeptAt[0] && z != kMenuKeptAt[1]) {
    for (Image* button : buttons) {
      if (button) button->node()->SetActive(false);
    }
  } else {
    for (const Band& band : kMenuBands) {
      if (Inside(z, band)) showMenu(band.alpha);
    }
  }

  Node* badge = screenRefs.secretBadge;
  if (z < kSecretOpaqueBelow) {
    SetShown(badge, isSecretOpen);
    if (isSecretOpen) SetAlpha(cover, 1.0f);
  }
  for (const Band& band : kSecretBands) {
    if (!Inside(z, band)) continue;
    SetShown(badge, isSecretOpen);
    if (isSecretOpen) SetAlpha(cover, band.alpha);
  }
  if (isSecretOpen && Inside(z, kSecretFaintBand)) {
    SetShown(badge, true);
    SetAlpha(cover, kSecretFaintBand.alpha);
  }
  if (isSecretOpen && z > kSecretBadgeHiddenAbove) SetShown(badge, false);
}

void GameController::HideTopMenu() {
  if (!theme_) return;
  for (Image* button : theme_->TopButtons()) {
    if (button) button->node()->SetActive(false);
  }
}

void GameController::HideSecretOverlay() {
  if (theme_) SetAlpha(theme_->SecretCover(), 0.0f);
  SetShown(screenRefs.secretBadge, false);
}

}  // namespace tinto
