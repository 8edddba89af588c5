// GameController: the component's life (start-up, the saves on pause, quit
// and destruction, the minute's autosave) and the start-up check of the
// references the screen configuration handed over.
#include "game/game_controller.h"

#include "model/pref_keys.h"
#include "game/coloring_screen_parts.h"
#include "game/picture_scroll_area.h"
#include "game/power_up_button.h"
#include "platform/loop/host.h"
#include "platform/scene/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"

namespace tinto {

std::unique_ptr<Component> GameController::Clone() const {
  return std::make_unique<GameController>(state_.CopyOfSetup());
}

// Null while there is no host, and also when the host has no store, so callers test the result
// before use.
Prefs* GameController::prefs() const {
  Host* h = host();
  return h ? h->prefs : nullptr;
}

// Without a host the clock stands at 0.
double GameController::Now() const {
  Host* h = host();
  return h ? h->time() : 0.0;
}

// ---- the component's life

void GameController::Awake() {
  // Registration as the single instance happened on attach; the coloring
  // screen's set-up (layers, pools, gesture hooks) follows from the screen
  // configuration.
  state_.clock = [this] { return Now(); };
  state_.StartUp(prefs());
}

void GameController::Start() {
  Validate();
  // The device back key ("Escape") is the navigator's; the other keys act
  // on the picture.
  if (Host* h = host()) {
    h->input().AddKeyListener(this, [this](const KeyEvent& key) {
      if (key.key != "Escape") OnDesktopKey(key.key);
    });
  }
}

// The keyboard on the coloring screen: each key does what a tap or a pinch
// on its control would, and only when a tap could reach that control (no
// popup over it, the screen showing).
void GameController::OnDesktopKey(const std::string& key) {
  Host* h = host();
  if (!h) return;
  PictureScrollArea* area = screenRefs.pictureScrollArea;
  const bool onPicture = area && h->input().TapReaches(area->node());
  constexpr float kPanStep = 120.0f;
  if (onPicture) {
    if (key == "ZoomIn") return area->ZoomBy(area->wheelZoomFactor);
    if (key == "ZoomOut") return area->ZoomBy(1.0f / area->wheelZoomFactor);
    if (key == "ZoomReset") return area->ZoomBy(1.0f / std::max(area->CurrentZoom(), 1e-3f));
    // An arrow moves the view that way over the picture: the picture the other.
    if (key == "Left") return area->PanBy({kPanStep, 0.0f});
    if (key == "Right") return area->PanBy({-kPanStep, 0.0f});
    if (key == "Up") return area->PanBy({0.0f, -kPanStep});
    if (key == "Down") return area->PanBy({0.0f, kPanStep});
  }
  if (key == "NextColor" || key == "PreviousColor") {
    if (PaletteStrip* palette = GetPalette()) palette->SelectNeighbor(key == "NextColor" ? 1 : -1);
    return;
  }
  const PowerUp which = key == "Bomb"   ? PowerUp::Bomb
                       : key == "Wand" ? PowerUp::Wand
                       : key == "Find" ? PowerUp::Zoom
                                       : PowerUp::None;
  PowerUpButton* powerUp = powerUps_.Button(which);
  if (powerUp && h->input().TapReaches(powerUp->node())) {
    if (Button* button = powerUp->node()->GetComponentInChildren<Button>()) button->Press();
  }
}

void GameController::FixedUpdate() {
  state_.AutosaveIfDue();
  gameUpMenuBehavior();
  powerUps_.Tick();
}

void GameController::OnPause(bool paused) {
  if (paused) state_.Save();
}

void GameController::OnQuit() { state_.Save(); }

void GameController::OnDestroy() { state_.Save(); }

// ---- the references

std::vector<std::string> GameController::Validate() const {
  WiringCheck check("GameController");
  screenRefs.Check(check);
  powerUps_.Check(check);
  numbers_.Check(check);
  progressionRefs.Check(check);
  return check.missing();
}

void GameController::ScreenReferences::Check(WiringCheck& check) const {
  check.Required("pictureScrollArea", pictureScrollArea);
  check.Required("pictureContainer", pictureContainer);
  check.Required("colorPaletteList", colorPaletteList);
  check.Required("secretBadge", secretBadge);
  check.Required("completed", completed);
  check.Required("completed_dark", completed_dark);
  check.Required("progress", progress);
  check.Required("text", text);
  check.Required("shareButton", shareButton);
  check.Required("clickEffect", clickEffect);
  check.Required("clickEffectLarge", clickEffectLarge);
  check.Required("viewPortForAnimation", viewPortForAnimation);
  // A device without audio has no voice; the coloring is silent then.
  check.Optional("effectsVoice", effectsVoice);
  check.Required("ClickOnPaint", ClickOnPaint);
}

void GameController::ProgressionReferences::Check(WiringCheck& check) const {
  check.Required("stopCountingPicture", stopCountingPicture);
  check.Required("tutorialBlocksColoring", tutorialBlocksColoring);
  check.Required("tutorialStoresProgress", tutorialStoresProgress);
  check.Required("tutorialBombsFromAnyCell", tutorialBombsFromAnyCell);
}

}  // namespace tinto
