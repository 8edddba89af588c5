// The catalog list: its format, agreement with the game's reader, the
// checks on picture files, and the committed catalog itself.
#include "tools/catalog/catalog_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/catalog.h"
#include "model/texture_utilities.h"

namespace tinto::catalog {
namespace {

namespace fs = std::filesystem;

// A valid picture: w x h cells cycling through `colors` colors (at most 36),
// one blank corner.
std::string Picture(const std::string& id, int w, int h, int colors) {
  std::vector<PaletteItem> items(size_t(colors) + 1);
  items[0].color = Color::White();
  // Colors on a coarse grid of the RGB cube, so no two look alike.
  for (int c = 0; c < colors; ++c)
    items[size_t(c) + 1].color = Color(float(c % 4) / 3.0f, float(c / 4 % 3) / 2.0f, float(c / 12) / 2.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      items[x == 0 && y == 0 ? 0 : size_t((x + y * w) % colors) + 1].AddCoords(x, y);
  return TextureUtilities::BuildPictureFileText(id, w, h, items, 0, false, 0, false, 0);
}

class CatalogFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tinto_catalog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // One good picture per category; the tutorial is FOOD's first.
    list_ = CatalogList();
    list_.tutorialCategory = "FOOD";
    list_.tutorialFile = "food_apple.csv";
    for (const std::string& name : LibraryCategories()) {
      const std::string folder = name == "ICE CREAM" ? "ice_cream" : ToLower(name);
      const std::string id = folder + (name == "FOOD" ? "_apple" : "_one");
      list_.sections.push_back({name, {folder + "/" + id + ".csv"}});
      Write(folder + "/" + id + ".csv", Picture(id, name == "FOOD" ? 20 : 36, name == "FOOD" ? 20 : 32, 9));
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string ToLower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  CheckReport Check() {
    Write("catalog.txt", FormatCatalogList(list_));
    return CheckCatalog(root_.string());
  }
  static bool Mentions(const CheckReport& report, const std::string& a, const std::string& b = "") {
    for (const std::string& p : report.problems)
      if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
    return false;
  }

  fs::path root_;
  CatalogList list_;
};

TEST_F(CatalogFolder, TheGamesReaderSeesWhatTheToolWrote) {
  const std::string text = FormatCatalogList(list_);
  CatalogList parsed;
  std::string error;
  ASSERT_TRUE(ParseCatalogList(text, parsed, error)) << error;
  EXPECT_EQ(parsed.tutorialCategory, "FOOD");
  EXPECT_EQ(parsed.tutorialFile, "food_apple.csv");
  ASSERT_EQ(parsed.sections.size(), 14u);
  EXPECT_EQ(parsed.sections[8].name, "ICE CREAM");
  EXPECT_EQ(parsed.sections[8].files, list_.sections[8].files);

  EXPECT_TRUE(parsed.dailyStart.empty());

  list_.dailyStart = "2026-12-01";
  ASSERT_TRUE(ParseCatalogList(FormatCatalogList(list_), parsed, error)) << error;
  EXPECT_EQ(parsed.dailyStart, "2026-12-01");
  const Catalog game = ParseCatalog(FormatCatalogList(list_), root_);
  ASSERT_TRUE(game.dailyStart.has_value());
  EXPECT_EQ(game.dailyStart->ToIsoString(), "2026-12-01T00:00:00");
  ASSERT_EQ(game.categories.size(), 14u);
  EXPECT_EQ(game.categories[8].displayName, "ICE CREAM");
  EXPECT_EQ(game.categories[8].pictureFiles.size(), 1u);
  ASSERT_TRUE(game.tutorial.has_value());
  EXPECT_EQ(game.tutorial->pictureFiles.at(0), Picture("food_apple", 20, 20, 9));
}

TEST_F(CatalogFolder, GoodPicturesRaiseOnlyTheCountsOfASmallCatalog) {
  const CheckReport report = Check();
  EXPECT_EQ(report.pictures, 14);
  EXPECT_TRUE(Mentions(report, "DAILY has 1 pictures", "760"));
  EXPECT_TRUE(Mentions(report, "PUPPY has 1 pictures", "12"));
  EXPECT_TRUE(Mentions(report, "fewer than 700"));
  EXPECT_EQ(report.problems.size(), 15u);  // 14 categories short, and the total
  EXPECT_FALSE(Mentions(report, "tutorial"));
}

TEST_F(CatalogFolder, EachBrokenPictureIsReportedWithItsPath) {
  const std::string bad = "cat/cat_one.csv";
  const std::string cases[][2] = {
      // The game's reader refuses a grid that names a color the palette lacks.
      {"1\ncat_one\nFalse,0\nFalse,0\n2,1\n0,9\n0.1,0.2,0.3", "does not parse"},
      {Picture("cat_one", 36, 32, 5), "5 colors"},
      {Picture("cat_one", 36, 32, 31), "31 colors"},
      {Picture("cat_one", 20, 20, 9), "outside 32 to 48"},
      {Picture("cat_one", 36, 50, 9), "outside 32 to 48"},
      {Picture("cat_two", 36, 32, 9), "differs from the file name"},
      {"1\ncat_one\nFalse,0\nFalse,0\n3,2\n0,1\n", "does not parse"},
      {"1\ncat_one\nFalse,0\nFalse,0\n2,1\n0,0\n0.1,0.2,0.3\n0.4,0.5,0.6", "color 2 has no cell"},
      {"1\ncat_one\nFalse,0\nFalse,0\n2,1\n0,0,0\n0.1,0.2,0.3", "has 3 cells"},
      {"1\ncat_one\nFalse,0\nFalse,0\n1,1\n0\n1.5,0.2,0.3", "outside 0 to 1"},
      {"1\ncat_one\nFalse,0\nFalse,0\n2,1\n0,1\n0.5,0.2,0.3\n0.5,0.21,0.3", "colors 1 and 2 look the same"},
      // Told apart up close, but not as two swatches on a phone: delta E 5.5.
      {"1\ncat_one\nFalse,0\nFalse,0\n2,1\n0,1\n0.5,0.2,0.3\n0.5,0.234,0.3", "colors 1 and 2 look the same"},
      // White, and a cream that the coloring screen shows nearly white.
      {"1\ncat_one\nFalse,0\nFalse,0\n2,1\n0,1\n0.1,0.2,0.3\n1,1,1", "color 2 has a shade too close to white"},
      {"1\ncat_one\nFalse,0\nFalse,0\n2,1\n1,0\n0.95,0.9,0.75\n0.1,0.2,0.3", "color 1 has a shade too close to white"},
  };
  for (const auto& [text, message] : cases) {
    Write(bad, text);
    const CheckReport report = Check();
    EXPECT_TRUE(Mentions(report, bad, message)) << message;
  }
}

TEST_F(CatalogFolder, IdsFilesAndTheTutorialAreChecked) {
  // The same id in two files.
  Write("puppy/puppy_one.csv", Picture("cat_one", 36, 32, 9));
  // A missing file and a path leaving the folder.
  list_.sections[1].files.push_back("food/food_gone.csv");
  list_.sections[2].files.push_back("../outside.csv");
  CheckReport report = Check();
  EXPECT_TRUE(Mentions(report, "puppy/puppy_one.csv", "differs from the file name"));
  EXPECT_TRUE(Mentions(report, "id cat_one is also used by"));
  EXPECT_TRUE(Mentions(report, "food/food_gone.csv", "cannot read"));
  EXPECT_TRUE(Mentions(report, "../outside.csv", "cannot read"));

  // The same file in two categories is one picture, not a duplicate id.
  SetUp();
  list_.sections[0].files.push_back("cat/cat_one.csv");
  report = Check();
  EXPECT_EQ(report.pictures, 14);
  EXPECT_FALSE(Mentions(report, "also used by"));

  // The tutorial must be its category's first picture and at most 24 x 24.
  Write("food/food_apple.csv", Picture("food_apple", 30, 20, 9));
  report = Check();
  EXPECT_TRUE(Mentions(report, "food/food_apple.csv", "larger than 24 x 24"));
  list_.tutorialFile = "food_pear.csv";
  report = Check();
  EXPECT_TRUE(Mentions(report, "not the first picture of category FOOD"));
}

TEST_F(CatalogFolder, TheCategoriesMustBeTheFourteenOfTheLibraryInOrder) {
  std::swap(list_.sections[1], list_.sections[2]);
  EXPECT_TRUE(Mentions(Check(), "not the library's fourteen"));
}

// The committed catalog: every listed file parses with the game's reader
// and meets everything the library relies on.
TEST(CommittedCatalog, PassesEveryCheck) {
  const CheckReport report = CheckCatalog(TINTO_SOURCE_DIR "/content/pictures");
  for (const std::string& problem : report.problems) ADD_FAILURE() << problem;
  EXPECT_GE(report.pictures, 700);
}

}  // namespace
}  // namespace tinto::catalog
