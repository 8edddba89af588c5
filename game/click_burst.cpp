// The click burst and its pools; see click_burst.h.
#include "game/click_burst.h"

#include <algorithm>

#include "platform/scene/object_pool.h"
#include "platform/ui/tween.h"
#include "platform/loop/time.h"
#include "platform/scene/node.h"
#include "platform/ui/image.h"

namespace tinto {

// ---- ClickBurst

void ClickBurst::Awake() {
  // Plays short bursts that grow and fade, reusing nodes from a pool per template.
  // ClickEffects::Prepare must have run for a template before ClickEffects::Play can find its
  // pool. Play places a pooled node and restarts its ClickBurst; Update then advances the time and
  // Show turns the elapsed share into scale and alpha.
  images_.clear();
  node()->GetComponentsInChildren<Image>(true, images_);
}

void ClickBurst::Play(Color color) {
  if (images_.empty()) Awake();
  color_ = color;
  elapsed_ = 0.0f;
  playing_ = true;
  // Draws the first state at once, so a reused burst does not appear with the size and alpha its
  // last run ended on.
  Show(0.0f);
}

void ClickBurst::Update() {
  if (!playing_) return;
  elapsed_ += Time::deltaTime();
  // A duration of zero or less counts as finished, which also avoids dividing by it.
  const float t = durationSeconds > 0.0f ? elapsed_ / durationSeconds : 1.0f;
  if (t >= 1.0f) {
    playing_ = false;
    node()->SetActive(false);
    return;
  }
  Show(t);
}

void ClickBurst::Show(float t) {
  const float grow = Tween::Ease(Tween::TweenStyle::EaseOut, t);
  const float scale = startScale + (endScale - startScale) * grow;
  node()->localScale = {scale, scale, 1.0f};
  // The fade is linear and scales the color's own alpha: 0.8 at t = 0.25 becomes 0.6.
  const Color faded = color_.WithAlpha(color_.a * (1.0f - t));
  for (Image* image : images_) image->color = faded;
}

// ---- ClickEffects

void ClickEffects::Prepare(Node* templateObject) {
  if (!templateObject) return;
  for (const Pool& p : pools_) {
    if (p.templateObject == templateObject) return;
  }
  // Added to the template before the pool is made from it, so the copies carry the component; Play
  // uses it without a null test.
  if (!templateObject->GetComponent<ClickBurst>()) templateObject->AddComponent<ClickBurst>();
  pools_.push_back(
      {templateObject, std::make_shared<ObjectPool>(templateObject, kBurstsInAdvance, node())});
}

ClickBurst* ClickEffects::Play(Node* templateObject, Vec2 screenPosition, Color color) {
  for (const Pool& p : pools_) {
    if (p.templateObject != templateObject) continue;
    Node* burst = p.pool->GetObject();
    if (!burst) return nullptr;
    burst->SetWorldPosition({screenPosition, 0.0f});
    ClickBurst* effect = burst->GetComponent<ClickBurst>();
    effect->Play(color);
    return effect;
  }
  return nullptr;
}

}  // namespace tinto
