// The catalog list, content/pictures/catalog.txt: which picture files make
// up each category of the library, in order, and which picture the tutorial
// opens. The game reads it at start; this tool writes it and checks it.
//
//   # comment lines start with '#'; blank lines are ignored
//   tutorial: FOOD/food_apple.csv
//   daily-start: 2026-12-01
//   [FOOD]
//   food/food_apple.csv
//
// "tutorial:" names the category and, after a '/', the file name of that
// category's first picture; "daily-start:" the date of the first DAILY
// picture. Paths are relative to content/pictures/.
#pragma once

#include <string>
#include <vector>

namespace tinto::catalog {

struct CatalogSection {
  std::string name;
  std::vector<std::string> files;
};

struct CatalogList {
  std::string tutorialCategory;
  std::string tutorialFile;  // file name only, as the list writes it
  std::string dailyStart;    // "YYYY-MM-DD"; empty leaves the game's default
  std::vector<CatalogSection> sections;
};

std::string FormatCatalogList(const CatalogList& list);
// False with a message on the first malformed line.
bool ParseCatalogList(const std::string& text, CatalogList& list, std::string& error);

// The fourteen categories of the library, in the order it shows them.
const std::vector<std::string>& LibraryCategories();

struct CheckReport {
  std::vector<std::string> problems;
  int pictures = 0;
  bool ok() const { return problems.empty(); }
};

// Parses every listed file with the game's own picture reader and checks
// what the library relies on: the categories and their order, the counts per
// category, sizes, palette sizes and indices, swatches that can be told
// apart, shades that stand out from the white of the coloring screen, and
// unique ids (a file listed in two categories is one picture and
// counts once).
CheckReport CheckCatalog(const std::string& picturesFolder);

}  // namespace tinto::catalog
