// What the coloring screen asks of the parts of the game screen that have
// behaviour of their own: the palette strip and the cell numbers with the
// magnifier. GameController holds one
// pointer to each (set by the screen configuration) and calls them at the
// moments the coloring screen defines; a null pointer means the part is not on
// this screen and the call is skipped.
#pragma once

#include "game/game_controller.h"
#include "model/picture_information.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"
#include "platform/gfx/texture.h"

namespace tinto {

class Node;

// The strip of numbered swatches under the picture.
class PaletteStrip {
 public:
  virtual ~PaletteStrip() = default;
  virtual void Clear() = 0;
  virtual void SetupPaletteList(PictureInformation& pictureInfo) = 0;
  // Selects the swatch at this list position (and its color on the screen).
  virtual void SetColorSelected(int index) = 0;
  // Rebuilds the strip after a coloring action; finished colors drop out.
  virtual void UpdateCompleted() = 0;
  // Refreshes the swatch positions the snap works from.
  virtual void GetChildPositions() = 0;
  // Selects the swatch step places after (before, when negative) the
  // selected one, as a tap on it would, when a tap could reach it; the ends
  // of the strip wrap around.
  virtual void SelectNeighbor(int step) = 0;
};

// The numbers drawn in the cells, and the magnifier that follows a drag.
class CellNumbers {
 public:
  virtual ~CellNumbers() = default;
  // Builds the numbers element as the top layer of the picture content, and
  // the magnifier's own layers when the screen has one.
  virtual void CreateLayers(Node* pictureContent) = 0;
  // The picture area was fitted: number this picture, and size the
  // magnifier's content to the full-size picture.
  virtual void ShowPicture(PictureInformation& pictureInfo, float contentWidth,
                           float contentHeight) = 0;
  // The numbers of the visible cells and the grid lines' fade.
  virtual void UpdateNumbers() = 0;
  // Gives the magnifier's grid lines back (the picture is being cleared).
  virtual void ClearMagnifier() = 0;
  virtual void ShowMagnifier(Vec2 screenPosition, Color frameColor) = 0;
  virtual void MoveMagnifier(Vec2 screenPosition) = 0;
  virtual void HideMagnifier() = 0;
  // The selected color changed; the magnifier shows the same overlay.
  virtual void ShowSelection(const TexturePtr& selectionTexture) = 0;
};

}  // namespace tinto
