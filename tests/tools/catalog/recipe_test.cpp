// Reading the catalog recipe.
#include "tools/catalog/recipe.h"

#include <gtest/gtest.h>

namespace tinto::catalog {
namespace {

// Feeds small recipe texts to ParseRecipe and checks the parsed result, then feeds it broken texts
// and checks the error messages. A separate table pins down ToIdPart, whose spelling rules match
// the folder names and picture ids expected by the first test. Each test builds its own Recipe and
// error string where it needs them, so no state passes between the tests.
TEST(Recipe, ReadsCategoriesEntriesAndTheirOptions) {
  const std::string text =
      "# the library\n"
      "tutorial: FOOD\n"
      "[FOOD] size=36\n"
      "apple size=24   # the tutorial picture\n"
      "green_apple\n"
      "\n"
      "[ICE CREAM]\n"
      "ice_cream hue=110 as=ice_cream_mint\n"
      "+1 size=48\n"
      "daily-start: 2026-12-01\n";
  Recipe recipe;
  std::string error;
  ASSERT_TRUE(ParseRecipe(text, recipe, error)) << error;
  EXPECT_EQ(recipe.tutorialCategory, "FOOD");
  EXPECT_EQ(recipe.dailyStart, "2026-12-01");
  ASSERT_EQ(recipe.categories.size(), 2u);
  const RecipeCategory& food = recipe.categories[0];
  EXPECT_EQ(food.folder, "food");
  ASSERT_EQ(food.entries.size(), 2u);
  EXPECT_EQ(food.entries[0].id, "food_apple");
  EXPECT_EQ(food.entries[0].size, 24);
  EXPECT_EQ(food.entries[1].size, 36);  // the category's default
  const RecipeCategory& ice = recipe.categories[1];
  EXPECT_EQ(ice.folder, "ice_cream");
  // The [ICE CREAM] header gives no size, so 40 is the parser's own default; the 36 set on [FOOD]
  // does not carry over.
  EXPECT_EQ(ice.size, 40);
  EXPECT_EQ(ice.entries[0].shortName, "ice_cream");
  // The as= option replaces the last part of the id only; shortName above keeps the name as
  // written.
  EXPECT_EQ(ice.entries[0].id, "ice_cream_ice_cream_mint");
  EXPECT_FLOAT_EQ(ice.entries[0].hueShift, 110.0f);
  EXPECT_EQ(ice.entries[1].id, "ice_cream_1");
  EXPECT_EQ(ice.entries[1].line, 9);
}

TEST(Recipe, IdPartsAreLowerCaseWithSingleUnderscores) {
  const std::pair<const char*, const char*> cases[] = {
      {"apple", "apple"},      {"flag-eg", "flag_eg"}, {"+1", "1"},
      {"ICE CREAM", "ice_cream"}, {"yo-yo", "yo_yo"},  {"__a--b__", "a_b"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ToIdPart(in), out) << in;
}

TEST(Recipe, RejectsMistakesWithTheLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"apple\n", "line 1"},                                   // before any category
      {"[FOOD]\napple\napple\n", "used twice"},                // same id twice
      {"[FOOD]\napple sise=30\n", "unknown option"},           // typo
      {"[FOOD]\napple size=big\n", "unknown option"},          // not a number
      {"[FOOD\n", "closing"},                                  // broken header
      {"[FOOD]\n[FOOD]\n", "appears twice"},
      {"tutorial: CAT\n[FOOD]\napple\n", "tutorial category CAT"},
      {"daily-start: 2026-13-01\n[FOOD]\napple\n", "daily-start"},
  };
  // Only a fragment of the message is matched, so the rest of the wording may change freely.
  for (const auto& [text, message] : cases) {
    Recipe recipe;
    std::string error;
    EXPECT_FALSE(ParseRecipe(text, recipe, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
  }
}

}  // namespace
}  // namespace tinto::catalog
