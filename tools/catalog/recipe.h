// The recipe of the built-in catalog: which emoji become which pictures, in
// which category and at what size. It is a text file kept beside the tool:
//
//   # comment
//   tutorial: FOOD                  the first picture of FOOD is the tutorial's
//   [ICE CREAM] size=36             a category (display name), default size
//   icecream                        emoji short name -> id ice_cream_icecream
//   icecream size=44 as=big_cone    another size under its own id
//   unicorn_face hue=300 as=lilac   a recolored copy (hue turned by degrees)
//
// A category's folder and id prefix are its display name in lower case with
// spaces as underscores. Sizes count the cells of the longer side.
#pragma once

#include <string>
#include <vector>

namespace tinto::catalog {

struct RecipeEntry {
  std::string shortName;
  std::string id;
  int size = 0;
  float hueShift = 0.0f;
  int line = 0;
};

struct RecipeCategory {
  std::string name;
  std::string folder;
  int size = 40;
  std::vector<RecipeEntry> entries;
};

struct Recipe {
  std::string tutorialCategory;
  // "YYYY-MM-DD": the date of the first daily picture, passed to the list.
  std::string dailyStart;
  std::vector<RecipeCategory> categories;

  const RecipeCategory* Find(const std::string& name) const;
};

// Parses the recipe text; false with a message naming the line on the first error.
bool ParseRecipe(const std::string& text, Recipe& recipe, std::string& error);

// Lower case, with every run of other characters than letters and digits
// turned into one underscore ("+1" -> "1", "flag-eg" -> "flag_eg").
std::string ToIdPart(const std::string& text);

}  // namespace tinto::catalog
