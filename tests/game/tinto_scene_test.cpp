// The game's world as `tinto --open` builds it: which picture opens (by id,
// by file, the first one, none), and a picture's progress surviving a quit
// and the next start through the saved game in the data folder.
#include "content/screens/tinto_scene.h"
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

// A 2 x 1 picture of one color.
std::string Pair(const std::string& id) {
  // One row of two cells, both with color number 0. The size line "2,1" gives width before height,
  // and the grid row must hold as many cells as that width.
  return "1\n" + id + "\nFalse,0\nFalse,0\n2,1\n0,0\n0.9,0.3,0.4\n";
}

// Sets up a small content folder with two pictures and an empty data folder beside it. Worlds
// built within one test share both folders, so a second start finds what the first one left on
// disk. A test may change the files or the options before it builds a scene.
class TintoSceneTest : public ::testing::Test {
 protected:
  TintoSceneTest() {
    WriteText(folder.path() / "content/pictures/catalog.txt",
              "[FOOD]\nfood/first.csv\nfood/second.csv\n");
    WriteText(folder.path() / "content/pictures/food/first.csv", Pair("first"));
    WriteText(folder.path() / "content/pictures/food/second.csv", Pair("second"));
    options.contentDir = folder.path() / "content";
    options.dataFolder = folder.path() / "data";
    std::filesystem::create_directories(options.dataFolder);
  }

  // Gives an empty string when no picture is open, so a failed opening shows up as a wrong id
  // instead of a null access.
  std::string Opened(const TintoScene& scene) const {
    PictureInformation* picture = scene.gameController->State().ActivePictureInfo;
    return picture ? picture->Id() : "";
  }

  ScratchFolder folder;
  SceneOptions options;
};

// Three starts over the same folders, each in its own block so that one host is gone before the
// next is built.
TEST_F(TintoSceneTest, OpensThePictureAskedForByIdOrElseStartsOnTheCategories) {
  {
    TestHost t;
    options.openPicture = "second";
    const TintoScene scene = BuildTintoScene(t.host, options);
    EXPECT_TRUE(scene.opened);
    EXPECT_EQ(Opened(scene), "second");
    EXPECT_TRUE(scene.menus.navigator->place().isPictureOpen());
    // The navigator's place is checked right after the build, the visible screen after one frame
    // has run.
    t.Frames(1);
    EXPECT_EQ(scene.menus.screens->VisibleScreenId(), "game");
  }
  {
    TestHost t;
    options.openPicture.clear();
    const TintoScene scene = BuildTintoScene(t.host, options);
    t.Frames(1);
    EXPECT_EQ(scene.gameController->State().ActivePictureInfo, nullptr);
    EXPECT_EQ(scene.menus.screens->VisibleScreenId(), "categories");
    // A catalog that names no first daily date keeps the default.
    EXPECT_EQ(scene.gameController->State().FirstDailyDate(), kDefaultFirstDailyDate);
  }
  {
    TestHost t;
    // Replaces the catalog before the build that reads it. openPicture is still empty from the
    // block above, and a date without a time is expected to come out as midnight.
    WriteText(folder.path() / "content/pictures/catalog.txt",
              "daily-start: 2026-12-01\n[FOOD]\nfood/first.csv\n");
    const TintoScene scene = BuildTintoScene(t.host, options);
    EXPECT_EQ(scene.gameController->State().FirstDailyDate().ToIsoString(), "2026-12-01T00:00:00");
  }
}

TEST_F(TintoSceneTest, WhatCannotBeOpenedOpensNothingAndSaysWhy) {
  // The size line promises two cells, but the file ends after the first, which gives the "too
  // short" message.
  WriteText(folder.path() / "cut.csv", "1\ncut\nFalse,0\nFalse,0\n2,1\n0");
  // This picture stays listed in the catalog while its file breaks off in the award lines. That
  // keeps "found but unreadable" apart from 'third', which the catalog does not list.
  WriteText(folder.path() / "content/pictures/food/second.csv", "1\nsecond\nFalse,0\nFal");
  const std::string cut = (folder.path() / "cut.csv").string();
  const std::string aFolder = folder.path().string();
  const std::vector<std::pair<std::string, std::string>> cases{
      {"third", "no picture 'third' in the catalog"},
      {aFolder, "'" + aFolder + "' is not a picture file: it is a folder"},
      {cut, "'" + cut + "' is not a picture file: grid row is too short"},
      {"second", "picture 'second' cannot be read: bad award fields"},
  };
  for (const auto& [asked, message] : cases) {
    std::vector<std::string> errors;
    // The sink writes into this round's local vector, so it is put back straight after the build,
    // before an ASSERT can leave the test and before the vector goes away.
    Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
      if (level == Log::Level::Error) errors.emplace_back(line);
    });
    TestHost t;
    options.openPicture = asked;
    const TintoScene scene = BuildTintoScene(t.host, options);
    Log::SetSink(previous);
    EXPECT_FALSE(scene.opened) << asked;
    EXPECT_EQ(scene.gameController->State().ActivePictureInfo, nullptr) << asked;
    // rfind from position 0 is a prefix test: the message may go on with more detail after the
    // expected words.
    EXPECT_EQ(scene.openError.rfind(message, 0), 0u) << scene.openError;
    // One failure must be logged once, not once per layer it passes through. Asserting the size
    // also makes errors[0] valid below.
    ASSERT_EQ(errors.size(), 1u) << asked;
    EXPECT_EQ(errors[0], scene.openError);
  }
}

// The file lies outside the content folder and is not in the catalog, so it is opened by its path,
// while the id "mine" comes from its second line.
TEST_F(TintoSceneTest, APictureFileKeepsItsProgressAcrossAQuitAndTheNextStart) {
  const std::filesystem::path file = folder.path() / "elsewhere/mine.csv";
  WriteText(file, Pair("mine"));
  options.openPicture = file.string();
  {
    TestHost t;
    const TintoScene scene = BuildTintoScene(t.host, options);
    ASSERT_EQ(Opened(scene), "mine");
    t.Frames(1);
    scene.gameController->ColorCell(1, 0, 0);
    // Quits before the host is destroyed. The second start has a new host and scene, so the
    // progress it shows must come from disk.
    t.host.Quit();
  }
  TestHost t;
  const TintoScene scene = BuildTintoScene(t.host, options);
  ASSERT_EQ(Opened(scene), "mine");
  PictureInformation& picture = *scene.gameController->State().ActivePictureInfo;
  // Progress is indexed row first, ColorCell takes the column first: ColorCell(1, 0, 0) is
  // Progress()[0][1]. A colored cell reads -1, and an uncolored one keeps its color number, here
  // 0.
  EXPECT_EQ(picture.Progress()[0][1], -1);
  EXPECT_EQ(picture.Progress()[0][0], 0);
  // The colored layer is rebuilt from the saved progress.
  EXPECT_EQ(scene.gameController->ColoredTexture()->GetPixel(1, 0).a, 1.0f);
  EXPECT_EQ(scene.gameController->ColoredTexture()->GetPixel(0, 0).a, 0.0f);
}

TEST_F(TintoSceneTest, AFinishedPictureCountsForTheAchievementsAndTheBonusComesAfterFiveMinutes) {
  TestHost t;
  options.openPicture = "first";
  const TintoScene scene = BuildTintoScene(t.host, options);
  t.Frames(2);
  GameController& gc = *scene.gameController;
  gc.State().ActivePictureInfo->achievementIds = 2;
  // These two cells are the whole 2 x 1 picture, so it is complete when AfterColoring runs.
  gc.ColorCell(0, 0, 0);
  gc.ColorCell(1, 0, 0);
  gc.AfterColoring();
  EXPECT_EQ(t.prefs().GetInt(PrefKeys::IMAGES), 1);
  EXPECT_EQ(t.prefs().GetInt(PrefKeys::FOOD), 1);
  // Restarting takes the finished picture back out of the count, so finishing it again cannot
  // count it twice.
  gc.RestartPicture();
  EXPECT_EQ(t.prefs().GetInt(PrefKeys::IMAGES), 0);

  EXPECT_FALSE(scene.progression.bonusPopup->activeSelf());
  // One step of 301 seconds passes the 300 second mark; the check just before shows that the popup
  // was still hidden until then.
  t.Step(301.0);
  EXPECT_TRUE(scene.progression.bonusPopup->activeSelf());
  const int bombs = gc.State().bombCount;
  // The second press must add nothing: two presses give 10 bombs, not 20, and leave the button
  // switched off.
  scene.progression.bonusCollectButton->Press();
  scene.progression.bonusCollectButton->Press();
  EXPECT_EQ(gc.State().bombCount, bombs + 10);
  EXPECT_FALSE(scene.progression.bonusCollectButton->node()->activeSelf());
}

}  // namespace
}  // namespace tinto
