// PopupAnimator: the popup's stars; see popup_animator.h.
#include "popups/popup_animator.h"

#include "platform/scene/node.h"
#include "platform/ui/frame_animation.h"

namespace tinto {

namespace {

// Restart comes last, once the node and the animation are both on, so a star that has played
// before begins again.
void Play(FrameAnimation* star) {
  if (!star) return;
  star->node()->SetActive(true);
  star->SetEnabled(true);
  star->Restart();
}

void Stop(FrameAnimation* star) {
  if (!star) return;
  star->SetEnabled(false);
  star->node()->SetActive(false);
}

}  // namespace

// The order is by member name, not by playing order; Validate pairs these entries with its names
// by index.
std::array<FrameAnimation*, 8> PopupAnimator::Stars() const {
  return {star1, star2, star3, star4, star5, star6, star7, star8};
}

void PopupAnimator::Start() {
  Validate();
  started_ = true;
  RestartStar();
}

void PopupAnimator::OnEnable() {
  // The first start waits for Start, as every component's does.
  if (started_) RestartStar();
}

void PopupAnimator::RestartStar() {
  // A sequence still waiting between pairs must end first, or it would light its remaining stars
  // in the middle of the new run.
  StopAllRoutines();
  for (FrameAnimation* star : Stars()) Stop(star);
  StartRoutine(Sequence());
  restart = true;
}

// Each wait counts from the previous pair, so the pairs start at 0, 0.5, 1.4 and 2.6 seconds.
Routine PopupAnimator::Sequence() {
  Play(star1);
  Play(star7);
  co_await Seconds(kSecondPairSeconds);
  Play(star5);
  Play(star2);
  co_await Seconds(kThirdPairSeconds);
  Play(star8);
  Play(star4);
  co_await Seconds(kLastPairSeconds);
  Play(star6);
  Play(star3);
}

void PopupAnimator::RemapReferences(const CloneMap& map) {
  map.Remap(star1);
  map.Remap(star2);
  map.Remap(star3);
  map.Remap(star4);
  map.Remap(star5);
  map.Remap(star6);
  map.Remap(star7);
  map.Remap(star8);
}

std::vector<std::string> PopupAnimator::Validate() const {
  WiringCheck check("PopupAnimator");
  // Keep this in the same order as Stars(), or a missing star is reported under another one's
  // name.
  const char* names[] = {"star1", "star2", "star3", "star4", "star5", "star6", "star7", "star8"};
  const auto stars = Stars();
  for (size_t i = 0; i < stars.size(); ++i) check.Required(names[i], stars[i]);
  return check.missing();
}

}  // namespace tinto
