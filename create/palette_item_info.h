// PaletteItemInfo: one entry of the working palette of the photo converter.
// The entry's list of distances to every other entry is not stored: only its
// head (the nearest other entry) is ever read, and PaletteInfo keeps that
// head per slot in its own columns, where the closest-pair search scans it.
#pragma once

#include <cstdint>

#include "model/palette_item.h"

namespace tinto {

struct PaletteItemInfo {
  PaletteItem paletteItem;
  // When the entry joined the map (1, 2, ...). Partners that joined after the
  // entry entered its distance list after all partners that joined before it.
  uint32_t added = 0;
};

}  // namespace tinto
