// The screen switcher; see screen_transition_controller.h.
#include "menus/screen_transition_controller.h"

#include <cmath>

#include "platform/ui/tween.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tinto {

// Keeps one screen current and moves panels by their horizontal offset. Show finds a panel by id,
// announces it, brings it in through ShowScreen and, when sliding, sends the previous one out
// through HideScreen. Both end in TransitionScreen, which sets the offset at once or starts a
// tween. A slide-in raises isAnimating and its finish callback lowers it; until then Show does
// nothing. Start clears currentScreen and parks every panel before its two Show calls, which leave
// the first screen lying over main.
void ScreenTransitionController::Start() {
  Validate();
  // Whatever was shown before the first frame is laid out again from here.
  currentScreen = nullptr;
  for (Screen* screen : screens) {
    if (!screen) continue;
    screen->Initialize();
    screen->node()->SetActive(true);
    HideScreen(screen->RectT(), false, false);
  }
  Show(MainScreenId, false, false);
  Show(firstScreenId, false, false);
}

float ScreenTransitionController::GetWidth(Node* panel) const {
  // Layout units are the canvas's own, so the width in units is the root's.
  (void)panel;
  return host()->world().root()->rect.size().x;
}

// Null entries are skipped, and with duplicate ids the first in the list wins.
Screen* ScreenTransitionController::GetScreenInfo(std::string_view id) const {
  for (Screen* screen : screens) {
    if (screen && screen->id == id) return screen;
  }
  return nullptr;
}

void ScreenTransitionController::Show(std::string_view id, bool back, bool animate,
                                      Finished onTweenFinished, const std::string& data) {
  // A call dropped here or for an unknown id does not run onTweenFinished, so a caller must not
  // rely on it for cleanup.
  if (isAnimating || (currentScreen && currentScreen->id == id)) return;
  Screen* screen = GetScreenInfo(id);
  if (!screen) {
    Log::Debug("no screen '", id, "' to show");
    return;
  }
  Screen* previous = currentScreen;
  ShowScreen(screen, animate, back, std::move(onTweenFinished), data);
  // Without a slide the previous screen stays where it is, beneath.
  if (animate && previous) HideScreen(previous->RectT(), true, back);
  // Listeners run while currentScreen still names the old screen; the first switch reports an
  // empty from id.
  OnSwitchingScreens.Invoke(previous ? previous->id : std::string(), screen->id);
  currentScreen = screen;
}

void ScreenTransitionController::HideScreen(Node* screenRect, bool animate, bool back,
                                            Finished onTweenFinished) {
  if (!screenRect) return;
  const float width = GetWidth(screenRect);
  // With a width of 1080, going forward moves the panel from 0 to -1080 while the new one comes
  // from 1080 to 0. Going back mirrors both: 0 to 1080, and -1080 to 0.
  TransitionScreen(screenRect, 0.0f, back ? width : -width, animate, std::move(onTweenFinished));
}

void ScreenTransitionController::ShowScreen(Screen* screen, bool animate, bool back,
                                            Finished onTweenFinished, const std::string& data) {
  if (!screen) return;
  // Listeners hear of the screen first, then the screen gets its data, and only then does the
  // panel move.
  OnShowingScreen.Invoke(screen->id);
  screen->OnShowing(data);
  ShowScreen(screen->RectT(), animate, back, std::move(onTweenFinished), data);
}

void ScreenTransitionController::ShowScreen(Node* screenRect, bool animate, bool back,
                                            Finished onTweenFinished, const std::string& data) {
  (void)data;
  if (!screenRect) return;
  // A panel that is switched off would never finish its slide and would
  // hold every later Show back; it is put in place at once instead.
  if (animate && !screenRect->activeInHierarchy()) {
    Log::Debug("screen '", screenRect->name, "' is not active: shown without a slide");
    animate = false;
  }
  const float width = GetWidth(screenRect);
  // Set before the transition starts, because without a slide the callback below runs inside that
  // call.
  isAnimating = animate;
  TransitionScreen(screenRect, back ? -width : width, 0.0f, animate,
                   [this, onTweenFinished = std::move(onTweenFinished)] {
                     isAnimating = false;
                     if (onTweenFinished) onTweenFinished();
                   });
}

void ScreenTransitionController::TransitionScreens(Node* fromScreen, Node* toScreen, bool back,
                                                   bool animate) {
  if (fromScreen) HideScreen(fromScreen, animate, back);
  // With no panel to leave, the new one is put in place without a slide. This path does not touch
  // currentScreen, so menu panels can change while Show's idea of the current screen stays the
  // same.
  ShowScreen(toScreen, animate && fromScreen, back);
}

void ScreenTransitionController::TransitionScreen(Node* screenRect, float fromX, float toX,
                                                  bool animate, Finished onTweenFinished) {
  // Puts the panel at its starting edge right away, before the tween's first step.
  screenRect->rect.anchoredPosition.x = fromX;
  Tween* running = Tween::GetTween(screenRect, Tween::TweenType::PositionX);
  if (!animate) {
    // A slide still running on the panel would carry it off again.
    if (running) running->Destroy();
    screenRect->rect.anchoredPosition.x = toX;
    if (onTweenFinished) onTweenFinished();
    return;
  }
  Tween* tween = Tween::PositionX(screenRect, Tween::TweenStyle::EaseOut, fromX, toX,
                                  animationSpeed);
  tween->SetUseRectOffset(true);
  // A reused tween keeps its old clock; the new slide starts now.
  const double now = host()->clock().UtcMilliseconds();
  tween->startTime = now;
  // Both times are in milliseconds: with a speed of 350, a slide started at 10000 ends at 10350.
  tween->endTime = now + animationSpeed;
  tween->SetFinishCallback([finished = std::move(onTweenFinished)](Node*) {
    if (finished) finished();
  });
}

std::vector<std::string> ScreenTransitionController::Validate() const {
  WiringCheck check("ScreenTransitionController");
  check.Required("screens", !screens.empty());
  check.Required("main screen", GetScreenInfo(MainScreenId));
  check.Required("game screen", GetScreenInfo(GameScreenId));
  return check.missing();
}

std::string ScreenTransitionController::VisibleScreenId() const {
  const Screen* game = GetScreenInfo(GameScreenId);
  auto inPlace = [](const Screen* s) {
    // An offset of less than one layout unit counts as in place, so 0.4 passes and 1.0 does not.
    return s && s->node()->activeInHierarchy() && std::abs(s->node()->rect.anchoredPosition.x) < 1.0f;
  };
  if (inPlace(game)) return game->id;
  std::string visible = MainScreenId;
  for (const Screen* screen : screens) {
    // There is no early exit: when several panels are in place, the last in the list wins.
    if (screen && screen->id != MainScreenId && screen != game && inPlace(screen)) visible = screen->id;
  }
  return visible;
}

// Switches the panel on but parks it at -width, so a later slide finds it active and is not cut to
// an instant show.
void ScreenTransitionController::SetOffScreen(Node* screen) {
  if (!screen) return;
  screen->SetActive(true);
  HideScreen(screen, false, false);
}

}  // namespace tinto
