// StartUpAnimator: the start panel; see start_up_animator.h.
#include "services/start_up_animator.h"

#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/store/prefs.h"
#include "platform/ui/frame_animation.h"

namespace tinto {
namespace {

// Plays the logo by enabling one frame animation after another, at once or after the agreement.
// Start runs DoMessageFull straight away when the stored agreement is accepted; otherwise it shows
// AgreePanel, and ButtonOnPopUp runs the routine. Both set started_, which keeps a tap from
// starting it again.
constexpr int kAccepted = 1;

void Play(FrameAnimation* animation, const char* which) {
  if (!animation) {
    Log::Debug("AnimatorContrllerStartLoading: the ", which, " animation is not set");
    return;
  }
  animation->SetEnabled(true);
}

}  // namespace

void StartUpAnimator::Start() {
  Prefs* prefs = host() ? host()->prefs : nullptr;
  if (prefs && !prefs->HasKey(PrefKeys::Agreement)) prefs->SetInt(PrefKeys::Agreement, 0);
  if (prefs && prefs->GetInt(PrefKeys::Agreement) == kAccepted) {
    if (AgreePanel) AgreePanel->SetActive(false);
    started_ = true;
    StartRoutine(DoMessageFull());
  } else if (AgreePanel) {
    AgreePanel->SetActive(true);
  }
}

void StartUpAnimator::ButtonOnPopUp() {
  // A second tap while the panel fades must not play the logo twice.
  if (!started_) {
    started_ = true;
    StartRoutine(DoMessageFull());
  }
  if (AgreePanel) AgreePanel->SetActive(false);
  // Stored only on the tap, so leaving without accepting brings the agreement back at the next
  // start.
  if (Prefs* prefs = host() ? host()->prefs : nullptr) prefs->SetInt(PrefKeys::Agreement, kAccepted);
}

Routine StartUpAnimator::DoMessageFull() {
  static constexpr const char* kNames[] = {"first letter", "second letter", "third letter",
                                           "fourth letter"};
  // A missing animation still takes its wait, so the timing holds: four letters and the circle at
  // 0.35 s each take 1.75 s. kNames shares the index and needs a name for each letter.
  for (size_t i = 0; i < letters.size(); ++i) {
    Play(letters[i], kNames[i]);
    co_await Seconds(second);
  }
  Play(circle, "circle");
  co_await Seconds(second);
  if (startPanel) startPanel->SetActive(false);
  if (onFinished) onFinished();
}

void StartUpAnimator::RemapReferences(const CloneMap& map) {
  for (FrameAnimation*& letter : letters) map.Remap(letter);
  map.Remap(circle);
  map.Remap(startPanel);
  map.Remap(AgreePanel);
}

}  // namespace tinto
