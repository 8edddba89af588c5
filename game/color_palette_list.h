// The palette strip under the picture: one swatch per palette color that
// still has cells to color, in color order, taken from a pool; the
// percentage and the fill of the whole picture; which swatch is selected.
// After every coloring action the strip is rebuilt from the picture, so
// finished colors drop out and the selection stays at the same place in the
// strip (the swatch that moved into the finished one's place).
//
// The screen configuration sets the swatch template, the strip's content,
// the percentage text and the fill image, and hands the component to
// GameController as its colorPaletteList. When the content has a GridLayout
// it is laid out at once after each rebuild, so the snap sees the new places
// in the same frame.
#pragma once

#include <memory>
#include <vector>

#include "game/coloring_screen_parts.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class ColorListItem;
class Image;
class ObjectPool;
class PictureInformation;
class Text;

class ColorPaletteList : public Component, public PaletteStrip, public Wired {
  TINTO_COMPONENT(ColorPaletteList)

  static constexpr int kSwatchesInAdvance = 5;

  // The swatch template the pool copies (it needs a ColorListItem or the
  // children that one finds by name).
  Node* colorListItemTemplate = nullptr;
  Node* colorListItemContainer = nullptr;
  PictureInformation* pictureInfo = nullptr;
  std::shared_ptr<ObjectPool> colorListItemPool;
  // The swatches now in the strip, in strip order; the position in this
  // list is the swatch's list position.
  std::vector<ColorListItem*> colorListItems;
  Text* text = nullptr;
  Image* img = nullptr;
  // Shown behind the swatch under the marker; an empty strip hides it.
  Node* centerNotch = nullptr;

  void SetupPaletteList(PictureInformation& pictureInfo) override;
  void Clear() override;
  // Selects the swatch at this list position; outside the list nothing is selected.
  void SetColorSelected(int index) override;
  // index is a list position.
  void OnItemClicked(int index);
  void UpdateCompleted() override;
  void SelectNeighbor(int step) override;
  // Refreshes the positions the snap works from.
  void GetChildPositions() override;
  // The percentage, the picture's fill and every swatch's ring.
  void Progressing();

  // List position of the swatch showing this color, -1 when none does.
  int PositionOfColor(int colorIndex) const;
  // List position of the selected swatch, -1 when none is selected.
  int SelectedPosition() const;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void EnsurePool();
};

}  // namespace tinto
