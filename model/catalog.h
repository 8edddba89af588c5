// The built-in catalog list and the folder of pictures made from photos.
//
// The catalog is a text file beside the picture files:
//   # comment lines start with '#'; blank lines are ignored
//   tutorial: FOOD/food_apple.csv
//   daily-start: 2026-12-01
//   [FOOD]
//   food/food_apple.csv
// A "[NAME]" line starts a category; each following line is a picture file
// path relative to the catalog's folder; "tutorial:" names the tutorial
// picture, either as such a path or as "<category name>/<file name>";
// "daily-start:" the date of the first category's first picture (each next
// picture is a day later).
// Every file is read once; a missing or unreadable one is logged and skipped.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/category_info.h"
#include "platform/core/clock.h"

namespace tinto {

// The first daily picture's date when the list names none: the date the
// game's daily pictures first came out.
inline constexpr LocalDateTime kDefaultFirstDailyDate{2019, 12, 1, 0, 0, 0, 0, 0};

struct Catalog {
  std::vector<CategoryInfo> categories;
  // Relative paths of each category's files, parallel to pictureFiles.
  std::vector<std::vector<std::string>> filePaths;
  // A category holding just the tutorial picture, when the list names one
  // that could be read.
  std::optional<CategoryInfo> tutorial;
  // The date of the first daily picture (midnight), when the list names a
  // readable one.
  std::optional<LocalDateTime> dailyStart;
  bool ok = false;  // the list itself was read
};

// Reads the list at path and the picture files it names.
Catalog LoadCatalog(const std::filesystem::path& path);

// The same from the list's text, with files looked up under folder.
Catalog ParseCatalog(std::string_view text, const std::filesystem::path& folder);

// The built-in catalog: <contentFolder>/pictures/catalog.txt.
std::filesystem::path CatalogPathIn(const std::filesystem::path& contentFolder);

// Texts of every "*.csv" file in the folder, sorted by file name; none when
// the folder is missing. Unreadable files are logged and left out.
std::vector<std::string> ReadUserCreatedPictureContents(const std::filesystem::path& folder);

}  // namespace tinto
