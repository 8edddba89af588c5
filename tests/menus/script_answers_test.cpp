// What a script's expect lines read of the running game: the screen, the
// popups open and the place flags, with what the game has instead when the
// wanted value is not there.
#include "content/screens/script_answers.h"

#include <gtest/gtest.h>

#include "progression/bonus_timer.h"
#include "services/music_popup.h"
#include "tests/menus/scene_fixture.h"

namespace tinto {
namespace {

TEST(ScriptAnswers, AnswerWithTheWantedValueOrWithWhatIsThereInstead) {
  SceneWorld w;
  World& world = w.t.host.world();
  struct Case {
    const char* kind;
    const char* expected;
    const char* found;
  };
  const Case atStart[] = {
      {"screen", "categories", "categories"}, {"screen", "game", "categories"},
      {"popup", "none", "none"},              {"popup", "not_reachable", "none"},
      {"flag", "isCategory", "isCategory"},   {"flag", "isSound", "isCategory"},
      {"flag", "isPictureOpen", "isCategory"},
  };
  for (const Case& c : atStart) {
    EXPECT_EQ(AnswerScriptExpect(world, c.kind, c.expected), c.found) << c.kind << " " << c.expected;
  }
  EXPECT_EQ(AnswerScriptExpect(world, "weather", "sunny"), std::nullopt);

  w.popups->Show("LevelCompletePopup", {});
  w.popups->Show("not_reachable");
  w.gc->StartLevel(*w.Picture("food_a"));
  const Case later[] = {
      {"popup", "not_reachable", "not_reachable"},
      {"popup", "none", "LevelCompletePopup,not_reachable"},
      {"flag", "isSound", "isSound"},
      {"flag", "isCategory", "isSound"},
      // The plain names of the flags answer as the old ones do.
      {"flag", "isPictureOpen", "isPictureOpen"},
      {"flag", "inLibraryScreen", "isSound"},
  };
  for (const Case& c : later) {
    EXPECT_EQ(AnswerScriptExpect(world, c.kind, c.expected), c.found) << c.kind << " " << c.expected;
  }
  // A popup switched off without its close animation is no longer open.
  w.popups->GetPopupById("LevelCompletePopup")->node()->SetActive(false);
  w.popups->GetPopupById("not_reachable")->node()->SetActive(false);
  EXPECT_EQ(AnswerScriptExpect(world, "popup", "none"), "none");
}

// The panels that show as popups without being ones are reported too, as
// long as they show.
TEST(ScriptAnswers, ThePopupsOnScreenIncludeTheDailyBonusAndTheMusicSheet) {
  SceneWorld w;
  World& world = w.t.host.world();
  w.scene.progression.bonusTimer->OpenBonusPanel();
  w.scene.services.musicPopup->GetComponent<MusicPopup>()->Open();
  EXPECT_EQ(AnswerScriptExpect(world, "popup", "none"), "daily_bonus_popup,music_popup");
  EXPECT_EQ(AnswerScriptExpect(world, "popup", "music_popup"), "music_popup");
  w.scene.progression.bonusPopup->SetActive(false);
  w.scene.services.musicPopup->SetActive(false);
  EXPECT_EQ(AnswerScriptExpect(world, "popup", "none"), "none");
}

}  // namespace
}  // namespace tinto
