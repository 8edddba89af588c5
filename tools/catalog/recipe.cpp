// Reading the catalog recipe; the format is described in recipe.h.
#include "tools/catalog/recipe.h"

#include <charconv>
#include <set>
#include <sstream>

#include "platform/core/clock.h"
#include "platform/core/strings.h"

namespace tinto::catalog {
namespace {

// Succeeds only when the number takes up the whole text: "44" passes, while "44px" stops at the
// 'p' and an empty text has no number, so both fail. A failed call may still have written value,
// as "44px" does.
bool ParseNumber(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ParseNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Works byte by byte on ASCII ranges, so a byte of a non-ASCII letter counts as a gap too. A text
// without any letter or digit gives an empty string.
std::string ToIdPart(const std::string& text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      gap = true;
      continue;
    }
    // The underscore is written only once a later letter or digit arrives, so gaps at either end
    // leave nothing: "--Big  cone!" becomes "big_cone".
    if (gap && !out.empty()) out += '_';
    gap = false;
    out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return out;
}

const RecipeCategory* Recipe::Find(const std::string& name) const {
  for (const RecipeCategory& category : categories)
    if (category.name == name) return &category;
  return nullptr;
}

// Starts from an empty recipe and stops at the first error, leaving in recipe whatever was read
// before it.
bool ParseRecipe(const std::string& text, Recipe& recipe, std::string& error) {
  recipe = Recipe();
  std::set<std::string> ids;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = "recipe line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    // The comment is cut before anything else is looked at, so no name or option can contain '#'.
    const size_t hash = raw.find('#');
    const std::string line(Trim(hash == std::string::npos ? raw : raw.substr(0, hash)));
    if (line.empty()) continue;

    if (line.rfind("tutorial:", 0) == 0) {
      recipe.tutorialCategory = std::string(Trim(line.substr(9)));
      continue;
    }
    if (line.rfind("daily-start:", 0) == 0) {
      recipe.dailyStart = std::string(Trim(line.substr(12)));
      // Midnight is appended only for this check; the recipe keeps the bare date.
      if (!LocalDateTime::Parse(recipe.dailyStart + " 00:00:00")) {
        return fail("daily-start wants a date YYYY-MM-DD, got '" + recipe.dailyStart + "'");
      }
      continue;
    }

    std::string head = line;
    std::string rest;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      if (close == std::string::npos) return fail("a category name needs a closing ']'");
      RecipeCategory category;
      category.name = std::string(Trim(line.substr(1, close - 1)));
      if (category.name.empty()) return fail("empty category name");
      if (recipe.Find(category.name)) return fail("category " + category.name + " appears twice");
      category.folder = ToIdPart(category.name);
      std::istringstream options(line.substr(close + 1));
      std::string option;
      while (options >> option) {
        // 5 is the length of "size=".
        if (option.rfind("size=", 0) != 0 || !ParseNumber(option.substr(5), category.size))
          return fail("unknown category option " + option);
      }
      recipe.categories.push_back(std::move(category));
      continue;
    }

    if (recipe.categories.empty()) return fail("a picture before the first category");
    // Taken afresh for each picture line, since adding a category can move the vector's elements.
    RecipeCategory& category = recipe.categories.back();
    std::istringstream words(line);
    RecipeEntry entry;
    entry.line = lineNumber;
    words >> entry.shortName;
    // The category's size goes in first, so a size option on the line replaces it.
    entry.size = category.size;
    std::string name = entry.shortName;
    std::string option;
    while (words >> option) {
      const size_t eq = option.find('=');
      const std::string key = option.substr(0, eq);
      const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
      // A known key with a bad value falls through to the error below, as does a word without '=',
      // whose value is empty.
      if (key == "size" && ParseNumber(value, entry.size)) continue;
      if (key == "hue" && ParseNumber(value, entry.hueShift)) continue;
      if (key == "as" && !ToIdPart(value).empty()) {
        name = value;
        continue;
      }
      return fail("unknown option " + option);
    }
    entry.id = category.folder + "_" + ToIdPart(name);
    // The set spans all categories, so two whose names differ only in case share a folder but
    // still cannot share an id.
    if (!ids.insert(entry.id).second) return fail("id " + entry.id + " is used twice");
    category.entries.push_back(std::move(entry));
  }
  // Checked after the last line because the tutorial line may come before its category. The error
  // is set directly, as fail would name the last line read.
  if (!recipe.tutorialCategory.empty()) {
    const RecipeCategory* tutorial = recipe.Find(recipe.tutorialCategory);
    if (!tutorial || tutorial->entries.empty()) {
      error = "the tutorial category " + recipe.tutorialCategory + " has no pictures";
      return false;
    }
  }
  return true;
}

}  // namespace tinto::catalog
