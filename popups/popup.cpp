// Popup: opening, closing and the self-closing timer; see popup.h.
#include "popups/popup.h"

#include <utility>

#include "popups/popup_controller.h"
#include "platform/ui/tween.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace tinto {

namespace {

// The countdown is reloaded with this after it has run out; the first one starts from the member's
// own initial value, also 5 seconds.
constexpr float kAdvertisingCloseSeconds = 5.0f;
constexpr const char* kNotReachable = "not_reachable";

// A tween reused from an earlier open or close keeps its end time and its
// callback; every animation of a popup starts now and runs its full length.
Tween* StartNow(Tween* tween, Host* host) {
  if (!tween) return nullptr;
  // Without this, a popup reopened while it is still closing could keep the callback Hide
  // attached, and would switch itself off once it had grown.
  tween->SetFinishCallback(nullptr);
  if (host) {
    tween->startTime = host->clock().UtcMilliseconds();
    // The duration is in milliseconds like the clock: started at 10000 with a duration of 350, the
    // tween ends at 10350.
    tween->endTime = tween->startTime + tween->duration;
  }
  return tween;
}

}  // namespace

// Both tests are needed. Hide clears isShowing while the panel is still shrinking on an active
// node, and FixedUpdate switches the node off without clearing isShowing.
bool Popup::IsOpen() const { return isShowing && node()->activeInHierarchy(); }

void Popup::Show() { Show({}, nullptr); }

// A callback still stored from an earlier Show is replaced without being run. OnShowing comes
// last, so an override finds the node active and the animations set up.
void Popup::Show(const PopupData& inData, PopupClosed closed) {
  isShowing = true;
  callback = std::move(closed);
  node()->SetActive(true);
  const auto E = Tween::TweenStyle::EaseOut;
  if (background) {
    const Color c = background->color;
    // The starting alpha is also written directly, so the backdrop is already transparent before
    // the tween takes its first step.
    background->color = c.WithAlpha(0.0f);
    StartNow(Tween::Colour(background, E, c.WithAlpha(0.0f), c.WithAlpha(backgroundAlpha),
                           animationDuration),
             host());
  }
  if (uiContainer) {
    uiContainer->localScale = {0.0f, 0.0f, 0.0f};
    StartNow(Tween::ScaleX(uiContainer, E, 0.0f, 1.0f, animationDuration), host());
    StartNow(Tween::ScaleY(uiContainer, E, 0.0f, 1.0f, animationDuration), host());
  }
  OnShowing(inData);
}

void Popup::Hide(bool cancelled) { Hide(cancelled, {}); }

void Popup::Hide(bool cancelled, const PopupData& outData) {
  // Cleared before the callback runs, so a callback that asks IsOpen gets false even though the
  // panel is still shrinking.
  isShowing = false;
  const auto E = Tween::TweenStyle::EaseOut;
  if (background) {
    const Color c = background->color;
    // The fade starts from the full backgroundAlpha, so closing a popup that is only half open
    // first jumps to the opened look.
    background->color = c.WithAlpha(backgroundAlpha);
    StartNow(Tween::Colour(background, E, c.WithAlpha(backgroundAlpha), c.WithAlpha(0.0f),
                           animationDuration),
             host());
  }
  Node* panel = node();
  if (uiContainer) {
    uiContainer->localScale = {1.0f, 1.0f, 1.0f};
    StartNow(Tween::ScaleX(uiContainer, E, 1.0f, 0.0f, animationDuration), host());
    // Both scale tweens last equally long, so one callback is enough. It must be attached after
    // StartNow, which clears the tween's callback.
    StartNow(Tween::ScaleY(uiContainer, E, 1.0f, 0.0f, animationDuration), host())
        ->SetFinishCallback([panel](Node*) { panel->SetActive(false); });
  } else {
    panel->SetActive(false);
  }
  if (callback) {
    // The member is emptied before the call, so a callback that shows this popup again can store a
    // new one without it being wiped afterwards.
    PopupClosed closed = std::move(callback);
    callback = nullptr;
    closed(cancelled, outData);
  }
}

// The argument is not used and Hide is not called: with a connection, the panel stays until the
// countdown in FixedUpdate switches it off.
void Popup::HideNoPermissions(bool) {
  Host* h = host();
  const Network* network = h && h->device ? h->device->network : nullptr;
  if (network && network->IsReachable()) {
    StartRoutine(WaitForRewardedVideo());
  } else if (PopupController* popups = PopupController::Instance(world())) {
    popups->Show(kNotReachable);
  }
}

Routine Popup::WaitForRewardedVideo() {
  Host* h = host();
  RewardedVideo* video = h && h->device ? h->device->rewardedVideo : nullptr;
  if (!video) co_return;
  // The flag below is set only once the video is ready, so the time spent waiting does not use up
  // the countdown.
  co_await Until([video] { return video->IsReady(); });
  isAdvertisingStart = true;
}

void Popup::OnShowing(const PopupData&) {}

void Popup::deactivateButton(Button* btn) {
  if (btn) btn->node()->SetActive(false);
}

// At a tick of 0.02 seconds, 5 seconds take about 250 ticks. Expiry bypasses Hide, so nothing is
// animated and the closing callback does not run. The timer is reloaded for the next video.
void Popup::FixedUpdate() {
  if (!isAdvertisingStart) return;
  timeAdvertisingStart -= float(Time::fixedDeltaTime());
  if (timeAdvertisingStart <= 0.0f) {
    timeAdvertisingStart = kAdvertisingCloseSeconds;
    isAdvertisingStart = false;
    node()->SetActive(false);
  }
}

void Popup::OnPause(bool paused) {
  // The video plays while the app is paused: the popup closes at the first
  // tick after it comes back. A pause without a video leaves the timer alone.
  if (paused && isAdvertisingStart) timeAdvertisingStart = 0.0f;
}

void Popup::RemapReferences(const CloneMap& map) {
  map.Remap(background);
  map.Remap(uiContainer);
}

std::vector<std::string> Popup::Validate() const {
  WiringCheck check("Popup");
  check.Required("background", background);
  check.Required("uiContainer", uiContainer);
  return check.missing();
}

}  // namespace tinto
