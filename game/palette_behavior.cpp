// The palette strip's snap to the center marker and its end pinning.
#include "game/palette_behavior.h"

#include <cmath>

#include "game/color_palette_list.h"
#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "model/sound_settings.h"
#include "platform/core/wiring_check.h"
#include "platform/device/device_services.h"
#include "platform/loop/host.h"
#include "platform/loop/time.h"
#include "platform/scene/world.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_view.h"

namespace tinto {

namespace {

// Compared with the squared velocity, which spares a square root: 1e-10 stands for a speed of
// 1e-5.
constexpr float kRestingSpeedSquared = 1e-10f;
constexpr int kTickMs = 1;

// The center of a node's rect in world coordinates, placed through its
// parent as the layout places it (the node's own scale does not move it).
Vec2 WorldCenter(const Node* node) {
  // The local position marks the pivot, so the center lies (0.5 - pivot) of the size away: with
  // pivot 0 and width 100 it is 50 to the right, with pivot 0.5 it is the position itself. A node
  // without a parent already has its position in world terms.
  const Vec2 size = node->rect.size();
  const Vec2 pivot = node->rect.pivot;
  const Vec3 local = node->localPosition();
  const Vec2 point{local.x + (0.5f - pivot.x) * size.x, local.y + (0.5f - pivot.y) * size.y};
  return node->parent() ? node->parent()->rect.LocalToWorld(point) : point;
}

Vec2 WorldXY(const Node* node) {
  const Vec3 p = node->worldPosition();
  return {p.x, p.y};
}

}  // namespace

void PaletteBehavior::Start() {
  Validate();
  Ready();
}

std::vector<std::string> PaletteBehavior::Validate() const {
  WiringCheck check("PaletteBihavior");
  check.Required("centerPalette", centerPalette);
  check.Required("mScrollRect", mScrollRect);
  check.Required("palette", palette);
  // The content and the visible window come from the scroll view when unset.
  check.Optional("mContent", mContent);
  check.Optional("maskRect", maskRect);
  return check.missing();
}

// The listener captures this, so it has to leave the scroll view before the component goes. Id 0
// means none was added.
void PaletteBehavior::OnDestroy() {
  if (mScrollRect && valueChangedListener_ != 0) {
    mScrollRect->onValueChanged.RemoveListener(valueChangedListener_);
  }
  valueChangedListener_ = 0;
}

// Runs again at each entry point and fills only what is still null, so references set later are
// picked up. A missing palette does not make the strip unusable; selectColor() looks for it again.
bool PaletteBehavior::Ready() {
  if (!mScrollRect) mScrollRect = GetComponent<ScrollView>();
  if (!mScrollRect || !centerPalette) return false;
  if (!mContent) mContent = mScrollRect->content;
  if (!maskRect) {
    if (Mask* mask = mScrollRect->node()->GetComponentInChildren<Mask>(true)) {
      maskRect = mask->node();
    }
    if (!maskRect) maskRect = mScrollRect->viewport ? mScrollRect->viewport : mScrollRect->node();
  }
  if (!palette) palette = world()->FindComponent<ColorPaletteList>(true);
  // The stored id keeps repeated calls from adding a second listener.
  if (valueChangedListener_ == 0) {
    valueChangedListener_ = mScrollRect->onValueChanged.AddListener([this](Vec2) { scroll(); });
  }
  return mContent != nullptr;
}

// The list holds plain pointers, so it must be rebuilt when the content's children change. While
// it is empty, scroll() does nothing.
void PaletteBehavior::GetChildPositions() {
  childPositions.clear();
  if (!Ready()) return;
  for (const auto& child : mContent->children()) {
    if (!child->destroyed()) childPositions.push_back(child.get());
  }
}

void PaletteBehavior::scroll() {
  if (!Ready() || childPositions.empty()) return;
  const Vec2 velocity = mScrollRect->velocity;
  if (velocity.x * velocity.x + velocity.y * velocity.y < kRestingSpeedSquared) {
    // A finger holding the strip still is not a strip at rest.
    if (mScrollRect->dragging()) return;
    const uint64_t frame = Time::frameCount();
    if (frame == lastSnapFrame_) return;
    // Noted before the strip is moved, so a scroll() call caused by that move in the same frame
    // returns above instead of easing again.
    lastSnapFrame_ = frame;
    currentColor = selected;
    selected = GetNearestPage();
    CenterOnItem(childPositions[size_t(selected)]);
    // Since selected starts at 0, a strip that first rests at swatch 0 reports no change.
    if (selected != currentColor) {
      selectColor();
      vibrate();
    }
    return;
  }
  const float marker = WorldXY(centerPalette).x;
  if (WorldXY(childPositions.front()).x >= marker || WorldXY(childPositions.back()).x <= marker) {
    mScrollRect->StopMovement();
  }
}

int PaletteBehavior::GetNearestPage() const {
  if (!centerPalette) return 0;
  const Vec2 marker = WorldXY(centerPalette);
  // Stays 0 when no swatch qualifies. On a tie the lower index wins, because only a strictly
  // smaller distance replaces it.
  int nearest = 0;
  float best = INFINITY;
  for (size_t i = 0; i < childPositions.size(); ++i) {
    const Node* child = childPositions[i];
    if (child->rect.size() == Vec2{}) continue;
    const Vec2 d = WorldXY(child) - marker;
    const float distance = d.x * d.x + d.y * d.y;
    if (distance < best) {
      best = distance;
      nearest = int(i);
    }
  }
  return nearest;
}

// Needs a successful Ready() first. Turns the distance from target to the center of maskRect into
// a share of the hidden content: with content 1000 wide, a view of 400 and the target 150 right of
// center, delta is -150, hidden is 600, and the position rises by 0.25.
Vec2 PaletteBehavior::CenteredPosition(Node* target) {
  const Vec2 current = mScrollRect->normalizedPosition();
  const RectLayout& view = mScrollRect->node()->rect;
  const Vec2 delta =
      view.WorldToLocal(WorldCenter(maskRect)) - view.WorldToLocal(WorldCenter(target));
  const Vec2 contentSize =
      mContent->rect.size().Scaled({mContent->localScale.x, mContent->localScale.y});
  const Vec2 hidden = contentSize - view.size();
  // A content no larger than the view cannot move on that axis.
  const float dx = mScrollRect->horizontal && hidden.x > 0.0f ? delta.x / hidden.x : 0.0f;
  const float dy = mScrollRect->vertical && hidden.y > 0.0f ? delta.y / hidden.y : 0.0f;
  return current - Vec2{dx, dy};
}

// Eases by a fixed share per call, not by elapsed time: with t at 0.08, a gap of 0.25 shrinks by
// 0.02 to 0.23. The vertical position is held at 0 rather than eased.
void PaletteBehavior::CenterOnItem(Node* target) {
  if (!target || !Ready()) return;
  const Vec2 current = mScrollRect->normalizedPosition();
  const Vec2 goal = CenteredPosition(target);
  mScrollRect->SetHorizontalNormalizedPosition(current.x + (goal.x - current.x) * t);
  if (mScrollRect->vertical) mScrollRect->SetVerticalNormalizedPosition(0.0f);
}

void PaletteBehavior::CenterOnItem1(Node* target) {
  if (!target || !Ready()) return;
  const Vec2 goal = CenteredPosition(target);
  mScrollRect->SetHorizontalNormalizedPosition(goal.x);
  if (mScrollRect->vertical) mScrollRect->SetVerticalNormalizedPosition(goal.y);
}

// Passes the index in childPositions, so the palette's items must follow the same order as the
// content's children.
void PaletteBehavior::selectColor() {
  if (!palette) palette = world()->FindComponent<ColorPaletteList>(true);
  if (palette) palette->OnItemClicked(selected);
  VibrateIfOn();
  if (GameController* game = GameController::Instance(world())) {
    game->SetColorChosenBySnap(true);
  }
}

void PaletteBehavior::vibrate() {
  if (!centerPalette) return;
  const float marker = WorldXY(centerPalette).x;
  for (const Node* child : childPositions) {
    if (WorldXY(child).x == marker) VibrateIfOn();
  }
}

// Does nothing without a host, with vibration switched off, or on a device without haptics.
void PaletteBehavior::VibrateIfOn() {
  Host* h = host();
  if (!h || !VibrationOn(h->prefs)) return;
  if (h->device && h->device->haptics) h->device->haptics->Vibrate(kTickMs);
}

}  // namespace tinto
