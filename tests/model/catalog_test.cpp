// The catalog list reader and the custom pictures folder reader.
#include "model/catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/picture_information.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

// Checks how a catalog list becomes categories of picture texts, and how a folder of custom
// pictures is read. LoadCatalog takes the list's file, ParseCatalog its text and the folder that
// the entries are relative to. In the Catalog they return, filePaths runs parallel to categories.
// Pictures come back as whole texts, so the tests parse them again to compare ids. Short lists use
// the fixture files, while the long list and the custom pictures write their own.
const std::filesystem::path kFixtures = std::filesystem::path(TINTO_SOURCE_DIR) / "tests/model/fixtures";

std::string IdOf(const std::string& text) { return PictureInformation(text).Id(); }

TEST(Catalog, ReadsCategoriesInOrderAndSkipsMissingFiles) {
  const Catalog catalog = LoadCatalog(kFixtures / "catalog" / "catalog.txt");
  ASSERT_TRUE(catalog.ok);
  ASSERT_EQ(catalog.categories.size(), 3u);
  EXPECT_EQ(catalog.categories[0].displayName, "DAILY");
  EXPECT_EQ(catalog.categories[1].displayName, "FOOD");
  EXPECT_EQ(catalog.categories[2].displayName, "EMPTY");
  ASSERT_EQ(catalog.categories[0].pictureFiles.size(), 2u);
  EXPECT_EQ(IdOf(catalog.categories[0].pictureFiles[0]), "daily_cake");
  ASSERT_EQ(catalog.categories[1].pictureFiles.size(), 2u);  // the missing file is skipped
  EXPECT_EQ(IdOf(catalog.categories[1].pictureFiles[1]), "food_pear");
  // Paths stay as the list spells them, and a skipped file leaves no gap, so an index here matches
  // the same index in pictureFiles.
  EXPECT_EQ(catalog.filePaths[1], (std::vector<std::string>{"food/food_apple.csv", "food/food_pear.csv"}));
  EXPECT_TRUE(catalog.categories[2].pictureFiles.empty());
  ASSERT_TRUE(catalog.tutorial.has_value());
  EXPECT_EQ(catalog.tutorial->displayName, "FOOD");
  ASSERT_EQ(catalog.tutorial->pictureFiles.size(), 1u);
  EXPECT_EQ(IdOf(catalog.tutorial->pictureFiles[0]), "food_apple");
}

TEST(Catalog, OddListsLoseNothingElse) {
  // The picture before any header is dropped, "[broken" opens no category, and the "\r" of a
  // Windows line end is not part of a name. A tutorial whose file is missing is no tutorial.
  const Catalog catalog = ParseCatalog(
      "food/food_pear.csv\n[broken\n[DAILY]\r\ndaily/daily_cake.csv\r\ntutorial: nowhere/x.csv\n",
      kFixtures / "catalog");
  ASSERT_EQ(catalog.categories.size(), 1u);
  EXPECT_EQ(catalog.categories[0].pictureFiles.size(), 1u);
  EXPECT_FALSE(catalog.tutorial.has_value());

  // The list names files of its own folder only.
  const std::string inside = (kFixtures / "catalog" / "food" / "food_pear.csv").string();
  // These paths all lead to a file that exists, so the empty results come from the path rule. Even
  // food/../food/food_pear.csv, which ends up inside the folder, is refused.
  const Catalog outside = ParseCatalog("tutorial: ../catalog/food/food_pear.csv\n[A]\n" + inside +
                                           "\n../catalog/food/food_pear.csv\nfood/../food/food_pear.csv\n",
                                       kFixtures / "catalog");
  ASSERT_EQ(outside.categories.size(), 1u);
  EXPECT_TRUE(outside.categories[0].pictureFiles.empty());
  EXPECT_FALSE(outside.tutorial.has_value());

  const Catalog missing = LoadCatalog(kFixtures / "no_such_catalog.txt");
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.categories.empty());
}

// A list of thousands of files is read by several threads at once; what
// comes back is still in the list's order, per category, without the
// files that are missing.
TEST(Catalog, ALongListKeepsItsOrderAndSkipsMissingFiles) {
  ScratchFolder folder;
  std::string list;
  std::vector<std::vector<std::string>> expected(3);
  for (int i = 0; i < 9000; ++i) {
    const size_t category = size_t(i) / 3000;
    if (i % 3000 == 0) list += "[C" + std::to_string(category) + "]\n";
    const std::string id = "p" + std::to_string(i);
    list += id + ".csv\n";
    // 2999 % 7 is 3, so C0 ends with a missing file and its last path must be p2998.csv. 5999 and
    // 8999 leave 0 and 4, so C1 and C2 end with files that exist.
    if (i % 7 == 3) continue;  // listed, never written
    std::ofstream(folder.path() / (id + ".csv")) << "1\n" << id << "\nFalse,0\nFalse,0\n1,1\n0\n0,0,0";
    expected[category].push_back(id);
  }
  const Catalog catalog = ParseCatalog(list, folder.path());
  ASSERT_EQ(catalog.categories.size(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    std::vector<std::string> ids;
    for (const std::string& text : catalog.categories[c].pictureFiles) ids.push_back(IdOf(text));
    EXPECT_EQ(ids, expected[c]) << c;
    ASSERT_EQ(catalog.filePaths[c].size(), ids.size());
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(catalog.filePaths[c].back(), ids.back() + ".csv");
  }
}

TEST(Catalog, DailyStartIsADateOrNothing) {
  const Catalog dated = ParseCatalog("daily-start: 2026-12-01\r\n[DAILY]\n", kFixtures / "catalog");
  ASSERT_TRUE(dated.dailyStart.has_value());
  EXPECT_EQ(dated.dailyStart->ToIsoString(), "2026-12-01T00:00:00");
  ASSERT_EQ(dated.categories.size(), 1u);
  // A day the calendar lacks, another date order and an empty value all give no date instead of a
  // corrected one.
  for (const char* bad : {"daily-start: 2026-02-30\n", "daily-start: 1.12.2026\n", "daily-start:\n"}) {
    EXPECT_FALSE(ParseCatalog(bad, kFixtures / "catalog").dailyStart.has_value()) << bad;
  }
  EXPECT_FALSE(ParseCatalog("[DAILY]\n", kFixtures / "catalog").dailyStart.has_value());
}

TEST(CustomPictures, ReadsEveryCsvSortedByName) {
  const auto folder = std::filesystem::temp_directory_path() / "tinto_model_custom_pictures";
  std::filesystem::remove_all(folder);
  // The folder does not exist yet, which reads as no pictures.
  EXPECT_TRUE(ReadUserCreatedPictureContents(folder).empty());
  std::filesystem::create_directories(folder);
  // Written in reverse, so creation order cannot pass for sorting by name.
  std::ofstream(folder / "custom_2.csv") << "1\ncustom_2\n";
  std::ofstream(folder / "custom_1.csv") << "1\ncustom_1\n";
  std::ofstream(folder / "next_id.txt") << "3";
  std::ofstream(folder / "custom_3.csv.tmp") << "half";
  const auto texts = ReadUserCreatedPictureContents(folder);
  // Removed before the assertions, as a failing ASSERT_EQ would leave the test early.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(IdOf(texts[0]), "custom_1");
  EXPECT_EQ(IdOf(texts[1]), "custom_2");
}

}  // namespace
}  // namespace tinto
