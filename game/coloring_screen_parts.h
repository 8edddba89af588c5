// What the coloring screen asks of the parts of the game screen that are
// reached through a pointer: the palette strip. GameController holds a
// pointer to it and calls it at the moments the
// coloring screen defines; a null pointer means the part is not on this
// screen and the call is skipped.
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

}  // namespace tinto
