// Writing, reading and checking the catalog list.
#include "tools/catalog/catalog_list.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "model/picture_information.h"
#include "platform/core/clock.h"
#include "platform/core/strings.h"
#include "platform/store/files.h"
#include "tools/catalog/pixel_art.h"

namespace tinto::catalog {
namespace {

// Writes the library's picture list as text, reads that text back, and checks a pictures folder
// against it. CheckCatalog reads catalog.txt, parses it with ParseCatalogList, looks at the
// category names and the tutorial entry, then sends each readable file once through CheckPicture.
// Findings gather as strings in the report and do not stop the run, unless the list itself cannot
// be read or parsed. FormatCatalogList and ParseCatalogList share one syntax, so a change to
// either needs the same change in the other.
std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Some messages below spell these limits out as text (24 x 24, 32 to 48, 8 to 30, 700), so a new
// value has to be changed there too.
constexpr int kTutorialMaxSide = 24;
constexpr int kMinLongSide = 32;
constexpr int kMaxLongSide = 48;
constexpr int kMinColors = 8;
constexpr int kMaxColors = 30;
constexpr size_t kMinDaily = 760;
constexpr size_t kMinPerCategory = 12;
constexpr size_t kMinPictures = 700;

std::string OneDecimal(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", double(value));
  return text;
}

// Checks one picture file; problems go to the report, prefixed with the path.
void CheckPicture(const std::string& path, const std::string& text, bool tutorial,
                  std::vector<std::string>& problems, std::string& id) {
  auto problem = [&](const std::string& what) { problems.push_back(path + ": " + what); };
  PictureInformation picture(text);
  // On this path id stays empty, which tells CheckCatalog to leave the file out of the duplicate
  // id check.
  if (!picture.LoadPictureFile()) {
    problem("does not parse as a picture");
    return;
  }
  id = picture.Id();
  // Drops the four characters of .csv, so cat/cat_one.csv must hold the id cat_one. CheckCatalog
  // has already made sure of that ending, so the subtraction cannot wrap.
  const std::string expected = FileName(path).substr(0, FileName(path).size() - 4);
  if (id != expected) problem("id " + id + " differs from the file name");
  const int w = picture.XCells(), h = picture.YCells();
  const int longSide = std::max(w, h);
  // The tutorial has only an upper limit, on both sides. Other pictures are judged by their longer
  // side alone: 36 x 20 passes, 36 x 50 does not.
  if (tutorial) {
    if (w > kTutorialMaxSide || h > kTutorialMaxSide)
      problem("the tutorial picture is " + std::to_string(w) + " x " + std::to_string(h) +
              ", larger than 24 x 24");
  } else if (longSide < kMinLongSide || longSide > kMaxLongSide) {
    problem("size " + std::to_string(w) + " x " + std::to_string(h) + " is outside 32 to 48");
  }
  const CellGrid& grid = picture.ColorNumbers();
  const int colors = static_cast<int>(picture.Colors().size());
  if (colors < kMinColors || colors > kMaxColors)
    problem(std::to_string(colors) + " colors, not 8 to 30");
  if (static_cast<int>(grid.size()) != h) problem("grid has the wrong number of rows");
  std::vector<int> used(size_t(std::max(colors, 0)), 0);
  for (const auto& row : grid)
    for (int cell : row) {
      // -1 is a blank cell. This test must come before the count below, which uses the cell as an
      // index. One bad index ends the checks of this file, but id is already set, so the duplicate
      // check still covers it.
      if (cell < -1 || cell >= colors) {
        problem("palette index " + std::to_string(cell) + " outside the palette");
        return;
      }
      if (cell >= 0) ++used[size_t(cell)];
    }
  // Messages number the colors from 1, so palette index 1 without cells is reported as color 2.
  for (int c = 0; c < colors; ++c)
    if (used[size_t(c)] == 0) problem("palette color " + std::to_string(c + 1) + " has no cell");
  const std::vector<Color>& palette = picture.Colors();
  for (const Color& c : palette)
    if (c.r < 0 || c.r > 1 || c.g < 0 || c.g > 1 || c.b < 0 || c.b > 1)
      problem("a palette color is outside 0 to 1");
  // Two swatches the player cannot tell apart make a picture unfair.
  for (size_t i = 0; i < palette.size(); ++i)
    for (size_t j = i + 1; j < palette.size(); ++j)
      if (const float d = DeltaE(palette[i], palette[j]); d < kDistinctDeltaE)
        problem("colors " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                " look the same (delta E " + OneDecimal(d) + ", less than " +
                OneDecimal(kDistinctDeltaE) + ")");
  // A cell whose shade vanishes into the white of the coloring screen hides
  // the subject's shape. Every color has cells (checked above).
  for (size_t c = 0; c < palette.size(); ++c)
    if (const float contrast = ShadeContrast(palette[c]); contrast < kMinShadeContrast)
      problem("color " + std::to_string(c + 1) + " has a shade too close to white (delta E " +
              OneDecimal(contrast) + " on the coloring screen, less than " +
              OneDecimal(kMinShadeContrast) + ")");
  // The reader takes the first xCells numbers of a row; the writer must
  // write exactly that many, or a longer row would go unnoticed.
  const CsvLines lines = ParseCSVLines(text);
  for (int y = 0; y < h && size_t(5 + y) < lines.size(); ++y)
    if (static_cast<int>(lines[size_t(5 + y)].size()) != w) {
      problem("grid row " + std::to_string(y) + " has " +
              std::to_string(lines[size_t(5 + y)].size()) + " cells");
      // One wrong row is enough; a writer that gets the width wrong would otherwise add a message
      // for every row.
      break;
    }
}

}  // namespace

// The order matters as much as the names, because CheckCatalog compares the whole vector. The list
// is built on the first call and lives until the program ends, so callers may keep the reference.
const std::vector<std::string>& LibraryCategories() {
  static const std::vector<std::string> names = {
      "DAILY", "FOOD",      "ANIMALS", "FASHION", "EMOJI", "LOVE", "UNICORN",
      "FLOWERS", "ICE CREAM", "PEOPLE", "SPORT", "CAT", "PUPPY", "GAME"};
  return names;
}

// Writes the values as they are, without checking them; FOOD and food_apple.csv become "tutorial:
// FOOD/food_apple.csv". An empty dailyStart leaves its line out, and reading the text back gives
// an empty one again.
std::string FormatCatalogList(const CatalogList& list) {
  std::string out;
  out += "# The built-in pictures of the library, written by tools/catalog (see docs/catalog.md).\n";
  out += "# comment lines start with '#'; blank lines are ignored\n";
  out += "# \"tutorial:\" names the category whose first picture the tutorial opens, then\n";
  out += "# after a '/' that picture's file name. \"[NAME]\" starts a category; each line\n";
  out += "# after it is a picture file relative to content/pictures/.\n";
  out += "# \"daily-start:\" is the date of the first DAILY picture; each next one is a day later.\n";
  out += "tutorial: " + list.tutorialCategory + "/" + list.tutorialFile + "\n";
  if (!list.dailyStart.empty()) out += "daily-start: " + list.dailyStart + "\n";
  for (const CatalogSection& section : list.sections) {
    out += "\n[" + section.name + "]\n";
    for (const std::string& file : section.files) out += file + "\n";
  }
  return out;
}

// Checks syntax only: an empty text succeeds with an empty list, and it is CheckCatalog that
// misses the categories. On failure the list keeps what was read before the bad line; on success
// error is left untouched.
bool ParseCatalogList(const std::string& text, CatalogList& list, std::string& error) {
  list = CatalogList();
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line(Trim(raw));
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("tutorial:", 0) == 0) {
      const std::string value(Trim(line.substr(9)));
      const size_t slash = value.rfind('/');
      // Both sides of the last slash must hold something, so "FOOD/" and "/food_apple.csv" are
      // refused.
      if (slash == std::string::npos || slash == 0 || slash + 1 == value.size()) {
        error = "line " + std::to_string(lineNumber) + ": tutorial needs CATEGORY/file.csv";
        return false;
      }
      list.tutorialCategory = value.substr(0, slash);
      list.tutorialFile = value.substr(slash + 1);
    } else if (line.rfind("daily-start:", 0) == 0) {
      list.dailyStart = std::string(Trim(line.substr(12)));
      // The parser wants a time as well, so midnight is added for this check; dailyStart itself
      // keeps the date alone.
      if (!LocalDateTime::Parse(list.dailyStart + " 00:00:00")) {
        error = "line " + std::to_string(lineNumber) + ": daily-start needs a date YYYY-MM-DD";
        return false;
      }
    } else if (line[0] == '[') {
      // Three characters are the least that leave a name between the brackets; "[]" is refused.
      if (line.back() != ']' || line.size() < 3) {
        error = "line " + std::to_string(lineNumber) + ": a category is written [NAME]";
        return false;
      }
      list.sections.push_back({line.substr(1, line.size() - 2), {}});
    } else if (list.sections.empty()) {
      error = "line " + std::to_string(lineNumber) + ": a file before the first category";
      return false;
    } else {
      // back() needs a section to exist, which the branch before this one guarantees.
      list.sections.back().files.push_back(line);
    }
  }
  return true;
}

CheckReport CheckCatalog(const std::string& picturesFolder) {
  CheckReport report;
  auto& problems = report.problems;
  const std::filesystem::path root(picturesFolder);
  const FileData catalog = ReadWholeFile(root / "catalog.txt");
  if (!catalog) {
    problems.push_back("cannot read " + (root / "catalog.txt").string() + ": " + catalog.error);
    return report;
  }
  CatalogList list;
  std::string error;
  if (!ParseCatalogList(catalog.bytes, list, error)) {
    problems.push_back("catalog.txt " + error);
    return report;
  }

  std::vector<std::string> names;
  for (const CatalogSection& section : list.sections) names.push_back(section.name);
  // A missing, extra, renamed or moved category gives this one message, and the checks go on with
  // the sections as listed.
  if (names != LibraryCategories()) problems.push_back("the categories are not the library's fourteen, in order");

  const CatalogSection* tutorial = nullptr;
  for (const CatalogSection& section : list.sections)
    if (section.name == list.tutorialCategory) tutorial = &section;
  // The order of these conditions matters: files[0] may be read only once the section is found and
  // not empty. Only the file name is compared, not its folder.
  if (!tutorial || tutorial->files.empty() || FileName(tutorial->files[0]) != list.tutorialFile)
    problems.push_back("the tutorial file is not the first picture of category " + list.tutorialCategory);

  std::map<std::string, std::string> idToPath;
  std::set<std::string> seenPaths;
  for (const CatalogSection& section : list.sections) {
    const size_t need = section.name == "DAILY" ? kMinDaily : kMinPerCategory;
    if (section.files.size() < need)
      problems.push_back(section.name + " has " + std::to_string(section.files.size()) +
                         " pictures, fewer than " + std::to_string(need));
    // Two sets tell two cases apart: a repeat within one category is a problem, while a repeat in
    // another category is allowed and skipped, so cat/cat_one.csv under both DAILY and CAT is
    // checked and counted once.
    std::set<std::string> inSection;
    for (size_t i = 0; i < section.files.size(); ++i) {
      const std::string& path = section.files[i];
      if (!inSection.insert(path).second) problems.push_back(path + ": listed twice in " + section.name);
      if (!seenPaths.insert(path).second) continue;  // the same picture in a second category
      ++report.pictures;
      // The length test comes first because substr would throw on a path shorter than four
      // characters. Two dots in a row are refused anywhere in the path, which keeps ../outside.csv
      // from being read.
      if (path.size() < 5 || path.substr(path.size() - 4) != ".csv" || path.find("..") != std::string::npos) {
        problems.push_back(path + ": cannot read the file");
        continue;
      }
      const FileData file = ReadWholeFile(root / path);
      if (!file) {
        problems.push_back(path + ": cannot read the file: " + file.error);
        continue;
      }
      const std::string& content = file.bytes;
      std::string id;
      // The tutorial is recognized by the address of its section, so the loop has to take sections
      // by reference; a copy would never match.
      CheckPicture(path, content, &section == tutorial && i == 0, problems, id);
      if (id.empty()) continue;
      // emplace keeps the first path for an id, so each later file is reported against that one.
      auto [it, inserted] = idToPath.emplace(id, path);
      if (!inserted) problems.push_back(path + ": id " + id + " is also used by " + it->second);
    }
  }
  // Counts different paths, including files that could not be read.
  if (size_t(report.pictures) < kMinPictures)
    problems.push_back("only " + std::to_string(report.pictures) + " pictures, fewer than 700");
  return report;
}

}  // namespace tinto::catalog
