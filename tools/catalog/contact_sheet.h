// The contact sheet: every picture of the catalog drawn finished, in a grid
// of white cards, one block per category under its name, so people can
// review the library at a glance. Large catalogs come out as several pages.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/texture.h"

namespace tinto::catalog {

struct SheetSection {
  std::string name;
  std::vector<std::string> pictureTexts;  // picture file contents
};

struct SheetOptions {
  int tile = 150;      // card pitch in pixels
  int columns = 8;
  int maxHeight = 1000;  // a page ends before it grows taller
};

std::vector<TexturePtr> DrawContactSheets(const std::vector<SheetSection>& sections,
                                          const SheetOptions& options = {});

}  // namespace tinto::catalog
