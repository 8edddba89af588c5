// The scroll-snap of the palette strip. While the strip rests (no scroll
// velocity and no finger on it) the swatch nearest the center marker is
// eased toward the marker, closing a share t of the remaining distance per
// frame; when that nearest swatch changes it becomes the selected color and
// the phone ticks. While the strip moves after a fling, it is stopped as soon
// as its first swatch reaches the marker from the left or its last swatch
// from the right, so it cannot be flung past either end.
//
// One per world (a singleton in the scene's registry). The screen
// configuration sets the marker, the scroll view and the palette; the
// content and the visible window come from the scroll view.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/vec.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class Node;
class ScrollView;
class ColorPaletteList;

class PaletteBehavior : public SingletonComponent<PaletteBehavior>, public Wired {
 public:
  // The center marker (CentralPalette): the selected swatch rests under it.
  Node* centerPalette = nullptr;
  ScrollView* mScrollRect = nullptr;
  Node* mContent = nullptr;
  // The strip's visible window: the first mask found in the scroll view's
  // subtree unless the configuration sets one.
  Node* maskRect = nullptr;
  // The content's children, in child order, as of the last GetChildPositions.
  std::vector<Node*> childPositions;
  // List position of the swatch last found nearest the marker, and the one before.
  int selected = 0;
  int currentColor = 0;
  // Share of the remaining distance closed per snap step.
  float t = 0.08f;
  ColorPaletteList* palette = nullptr;

  void GetChildPositions();
  // The per-frame snap and the end pinning; also called whenever the strip
  // scrolls, so a fling is pinned in the frame it reaches an end.
  void scroll();
  int GetNearestPage() const;
  // One easing step toward the target swatch sitting under the marker.
  void CenterOnItem(Node* target);
  // The whole way at once.
  void CenterOnItem1(Node* target);
  void selectColor();
  void vibrate();
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
  void Update() override { scroll(); }
  void OnDestroy() override;

 private:
  // Resolves what the configuration left open; true when the strip is usable.
  bool Ready();
  // The normalized horizontal and vertical positions that bring target under the marker.
  Vec2 CenteredPosition(Node* target);
  void VibrateIfOn();

  int valueChangedListener_ = 0;
  // The snap eases at most once per frame, however often scroll() runs.
  uint64_t lastSnapFrame_ = UINT64_MAX;
};

}  // namespace tinto
