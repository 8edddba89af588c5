// The game controller as a component: it starts the game state when it is
// attached, saves on pause, quit and destruction and once a minute on the
// frame clock while something changed, and says at start which references
// it lacks.
#include "game/game_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/testing/test_host.h"
#include "tests/model/scratch_folder.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Runs a controller with one small picture and no coloring screen around it, driven by frames and
// by the host's pause and quit. Saving is watched through save.json in a scratch folder: the file
// is deleted between events, so each of them has to write it anew.
class GameControllerTest : public ::testing::Test {
 protected:
  GameControllerTest() {
    // Set before the controller is added, because attaching it starts the game state at once.
    t.prefs().SetInt(PrefKeys::FirstLaunch, 10);
    game = AddGameController(
        t, {TestCategory({"1\na1\nFalse,0\nFalse,0\n2,1\n0,1\n1,0,0\n0,0,1"}, "A")}, folder.path());
  }
  std::filesystem::path SaveFile() const { return folder.path() / "save.json"; }

  // Declared before the host so that it is destroyed after it: a controller that saves while the
  // host goes down still has its folder.
  ScratchFolder folder;
  TestHost t;
  GameController* game = nullptr;
};

TEST_F(GameControllerTest, StartsTheGameStateWhenAttached) {
  EXPECT_EQ(game->Instance(), game);
  EXPECT_EQ(game->State().PictureInfos.size(), 1u);
  EXPECT_TRUE(t.prefs().HasKey(PrefKeys::Vibration));
}

TEST_F(GameControllerTest, WritesOnPauseQuitDestructionAndOnceAMinuteWhenDirty) {
  t.Frames(1);
  t.host.SetPaused(false);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  t.host.SetPaused(true);
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  std::filesystem::remove(SaveFile());
  t.host.SetPaused(false);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // not on resume

  game->State().AddPlayedPicture(game->State().PictureInfos[0]);
  t.Step(50.0);
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  t.Step(11.0);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_FALSE(game->State().dirty());

  std::filesystem::remove(SaveFile());
  t.host.Quit();
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  std::filesystem::remove(SaveFile());
  game->node()->Destroy();
  t.Frames(1);
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(GameControllerTest, AControllerWithoutAScreenNamesWhatIsMissingAtStart) {
  std::vector<std::string> errors;
  std::vector<std::string> debug;
  const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
    (level == Log::Level::Error ? errors : debug).emplace_back(line);
  });
  t.Frames(1);
  Log::SetSink(previous);
  auto logged = [](const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(logged(errors, "GameController: required reference 'pictureScrollArea'"));
  EXPECT_TRUE(logged(errors, "'bombButton'"));
  // Optional ones are not errors, and say they are optional.
  EXPECT_FALSE(logged(errors, "'effectsVoice'"));
  EXPECT_TRUE(logged(debug, "'effectsVoice' is not set (optional)"));
  const std::vector<std::string> missing = game->Validate();
  EXPECT_EQ(missing.size(), errors.size());
  EXPECT_EQ(missing.front(), "GameController.pictureScrollArea");
}

}  // namespace
}  // namespace tinto
