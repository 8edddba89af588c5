// The tutorial's overlay parts; see tutorial_overlay.h.
#include "progression/tutorial_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/time.h"

namespace tinto {

// ---- follow

void TutorialFollow::CenterOn(Node* node, Vec2 worldPosition) {
  if (!node) return;
  const Vec3 pivot = node->worldPosition();
  const Vec2 center = node->rect.WorldRect().center();
  // The rect's center can sit away from its pivot, so the pivot goes to the wanted point less that
  // gap: pivot x 100, center 130, wanted 200 gives 170, and the center lands on 200.
  const Vec2 goal = worldPosition - (center - Vec2{pivot.x, pivot.y});
  node->SetWorldPosition({goal.x, goal.y, pivot.z});
}

void TutorialFollow::Follow(Node* overlay, Node* target, Vec2 offset) {
  if (!overlay || !target) return;
  TutorialFollow* follow = overlay->GetComponent<TutorialFollow>();
  if (!follow) follow = overlay->AddComponent<TutorialFollow>();
  follow->target = NodeRef(target);
  follow->offset = offset;
  // Places the overlay at once instead of at its next Update; an inactive target leaves it where
  // it is until the target shows.
  follow->Update();
}

void TutorialFollow::PlaceAt(Node* overlay, Vec2 worldPosition) {
  if (!overlay) return;
  // Without clearing the target, the next Update would pull the overlay back onto the old control.
  if (TutorialFollow* follow = overlay->GetComponent<TutorialFollow>()) follow->target = NodeRef();
  CenterOn(overlay, worldPosition);
}

void TutorialFollow::Update() {
  Node* followed = target.get();
  if (!followed || !followed->activeInHierarchy()) return;
  const Vec2 goal = followed->rect.WorldRect().center() + offset;
  if (node()->rect.WorldRect().center() != goal) CenterOn(node(), goal);
}

// ---- spotlight

void TutorialSpotlight::RemapReferences(const CloneMap& map) {
  map.Remap(hole);
  map.Remap(frame);
  for (Node*& band : bands) map.Remap(band);
}

void TutorialSpotlight::Place() {
  const Rect all = node()->rect.WorldRect();
  // With no active hole the cut is an empty rect at the middle: on a 1000 by 2000 backdrop the
  // lower and upper bands are 1000 high each and the side bands have no height, so everything is
  // dimmed.
  Rect cut{all.x + all.width * 0.5f, all.y + all.height * 0.5f, 0.0f, 0.0f};
  if (hole && hole->activeInHierarchy()) {
    const Rect r = hole->rect.WorldRect();
    // Clamping keeps the cut inside the backdrop when the hole is partly or wholly outside it.
    const float x0 = std::clamp(r.x - padding, all.x, all.xMax());
    const float y0 = std::clamp(r.y - padding, all.y, all.yMax());
    const float x1 = std::clamp(r.xMax() + padding, all.x, all.xMax());
    const float y1 = std::clamp(r.yMax() + padding, all.y, all.yMax());
    cut = {x0, y0, x1 - x0, y1 - y0};
  }
  // Below and above span the whole width; left and right fill the cut's rows.
  const Rect pieces[4] = {
      {all.x, all.y, all.width, cut.y - all.y},
      {all.x, cut.yMax(), all.width, all.yMax() - cut.yMax()},
      {all.x, cut.y, cut.x - all.x, cut.height},
      {cut.xMax(), cut.y, all.xMax() - cut.xMax(), cut.height},
  };
  auto put = [&all](Node* piece, const Rect& where) {
    if (!piece) return;
    RectLayout& r = piece->rect;
    // With anchors and pivot at the lower left, anchoredPosition is simply the offset from the
    // backdrop's corner.
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
    const Vec2 at{where.x - all.x, where.y - all.y};
    const Vec2 size{std::max(where.width, 0.0f), std::max(where.height, 0.0f)};
    // Place runs every frame, so the layout is written only when it changed.
    if (r.anchoredPosition != at) r.anchoredPosition = at;
    if (r.sizeDelta != size) r.sizeDelta = size;
  };
  for (size_t i = 0; i < bands.size(); ++i) put(bands[i], pieces[i]);
  put(frame, cut);
}

// ---- hand

void TutorialHand::Update() {
  if (!icon || periodSeconds <= 0.0f) return;
  if (coveredBy && coveredBy->activeInHierarchy()) return;
  // Rests for most of the period, then presses and lifts.
  const double phase = std::fmod(Time::time(), double(periodSeconds)) / double(periodSeconds);
  // The half sine is 0 at phases 0.6 and 1, so the loop has no jump; at 0.8 it is 1, which with
  // the defaults moves the icon to (-28, -28) at scale 0.85.
  const float press = phase < 0.6 ? 0.0f : float(std::sin((phase - 0.6) / 0.4 * 3.14159265358979));
  icon->rect.anchoredPosition = {-dip * press, -dip * press};
  const float s = 1.0f - (1.0f - pressedScale) * press;
  icon->localScale = {s, s, 1.0f};
}

}  // namespace tinto
