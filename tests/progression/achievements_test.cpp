// The achievement counters, states, badges and prizes on a small world: a
// game controller with a FOOD category of ten one-cell pictures, the
// controller with its badges and prize popups, the store in memory.
#include <gtest/gtest.h>

#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "platform/testing/test_host.h"
#include "platform/ui/text.h"
#include "progression/achievements_controller.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Checks how finished pictures turn into counters, row states, badges and prizes, without building
// a list. Finish makes a picture the active one, marks it done and has the controller count it,
// which raises the picture's category counter and the one for all pictures. A counter that reaches
// a row's goal puts that row in state 2, waiting to be collected. Counters and states are stored
// under separate keys, so a counter can fall while its row stays reached. Values that the
// controller's start has to see must be stored before the first frame.
std::string OneCellPicture(const std::string& id) {
  return "1\n" + id + "\nFalse,0\nFalse,0\n1,1\n0\n200,40,40\n";
}

// The pictures, badges and popups one controller needs, with the list replaced by a count of
// update calls.
struct AchievementsWorld {
  TestHost t;
  GameController* gc = nullptr;
  AchievementsController* ac = nullptr;
  Node* profileBadge = nullptr;
  Node* buttonBadge = nullptr;
  Text* count = nullptr;
  Node* popups[3] = {};
  Text* amounts[3] = {};
  int rebuilds = 0;

  AchievementsWorld() {
    std::vector<std::string> food;
    for (int i = 0; i < 10; ++i) food.push_back(OneCellPicture("food_" + std::to_string(i)));
    gc = AddGameController(t, {TestCategory(std::move(food), "FOOD")});
    // Group 2 maps to the FOOD counter, so each Finish raises FOOD as well as IMAGES.
    for (PictureInformation* p : gc->State().PictureInfos) p->achievementIds = 2;
    Node* n = t.root()->CreateChild("achievements");
    profileBadge = t.root()->CreateChild("profile badge");
    buttonBadge = t.root()->CreateChild("button badge");
    count = t.root()->CreateChild("count")->AddComponent<Text>();
    for (int i = 0; i < 3; ++i) {
      popups[i] = t.root()->CreateChild("prize popup " + std::to_string(i));
      popups[i]->SetActive(false);
      amounts[i] = popups[i]->CreateChild("amount")->AddComponent<Text>();
    }
    ac = n->AddComponent<AchievementsController>();
    ac->gameController = gc;
    ac->notificationOnProfile = profileBadge;
    ac->notificationOnAchievementsButton = buttonBadge;
    ac->countAchievementsIn = count->node();
    // A popup's index is its prize type less one: type 1 is bombs, 2 zooms, 3 wands.
    ac->bombPrizePopup = popups[0];
    ac->bombPrizeAmount = amounts[0];
    ac->zoomPrizePopup = popups[1];
    ac->zoomPrizeAmount = amounts[1];
    ac->wandPrizePopup = popups[2];
    ac->wandPrizeAmount = amounts[2];
    ac->UpdateAchievementsItemList = [this] { ++rebuilds; };
  }

  void Finish(int picture) {
    gc->State().ActivePictureInfo = gc->State().PictureInfos[size_t(picture)];
    PictureInformation& p = *gc->State().ActivePictureInfo;
    // InitProgress comes first because the next step writes into the colours left. With one colour
    // in the picture, a single 0 there makes it finished, which restartPicture later checks.
    p.InitProgress();
    p.ColorsLeft()[0] = 0;
    ac->SetAchievementIds();
  }
  int Key(const std::string& key) { return t.prefs().GetInt(key); }
};

TEST(Achievements, FirstStartCreatesEveryKeyAtZeroAndShowsNoBadge) {
  AchievementsWorld w;
  w.t.Frames(1);
  for (const char* key : PrefKeys::CategoryCounters) {
    EXPECT_TRUE(w.t.prefs().HasKey(key)) << key;
    EXPECT_EQ(w.Key(key), 0);
  }
  // Keys are created for ids 0 to 99, more than the 70 category rows use.
  for (int id = 0; id < 100; ++id) EXPECT_TRUE(w.t.prefs().HasKey(std::to_string(id))) << id;
  EXPECT_FALSE(w.t.prefs().HasKey("100"));
  EXPECT_FALSE(w.profileBadge->activeSelf());
  EXPECT_FALSE(w.buttonBadge->activeSelf());
  EXPECT_EQ(w.count->text, "0");
}

TEST(Achievements, TheTenthFoodPictureReachesRowTwoAndCollectingItGivesTwoWands) {
  AchievementsWorld w;
  w.t.Frames(1);
  for (int i = 0; i < 9; ++i) w.Finish(i);
  EXPECT_EQ(w.Key(PrefKeys::FOOD), 9);
  EXPECT_EQ(w.ac->State(2), 0);
  EXPECT_FALSE(w.profileBadge->activeSelf());

  w.Finish(9);
  EXPECT_EQ(w.Key(PrefKeys::FOOD), 10);
  EXPECT_EQ(w.Key(PrefKeys::IMAGES), 10);
  EXPECT_EQ(w.rebuilds, 10);
  // Ten of all pictures reach row 0 (COLOR 10 IMAGES) as well.
  EXPECT_EQ(w.ac->State(2), 2);
  EXPECT_EQ(w.ac->State(0), 2);
  // Row 16 is FOOD in the second tier, 14 + 2, and needs 25.
  EXPECT_EQ(w.ac->State(16), 0);
  EXPECT_TRUE(w.profileBadge->activeSelf());
  EXPECT_TRUE(w.buttonBadge->activeSelf());
  EXPECT_EQ(w.count->text, "2");  // the profile's number keeps up

  const int wands = w.gc->State().wandCount;
  w.ac->getPrize(3, 2);
  EXPECT_EQ(w.gc->State().wandCount, wands + 2);
  EXPECT_TRUE(w.popups[2]->activeSelf());
  EXPECT_FALSE(w.popups[0]->activeSelf());
  EXPECT_EQ(w.amounts[2]->text, "x2");
  EXPECT_EQ(w.Key(PrefKeys::AchievementPrizePopup), 3);
  EXPECT_EQ(w.Key(PrefKeys::AchievementPrizeBonus), 2);

  // The doubling gives the same prize again, as often as it is called,
  // without a popup or a change of the keys.
  w.popups[2]->SetActive(false);
  w.ac->GivePrizeX2();
  w.ac->GivePrizeX2();
  // 2 from getPrize and 2 from each of the two doublings.
  EXPECT_EQ(w.gc->State().wandCount, wands + 6);
  EXPECT_FALSE(w.popups[2]->activeSelf());
  EXPECT_EQ(w.Key(PrefKeys::AchievementPrizePopup), 3);
}

TEST(Achievements, PrizeTypesAndAnUnknownOne) {
  AchievementsWorld w;
  w.t.Frames(1);
  const int bombs = w.gc->State().bombCount, zooms = w.gc->State().zoomCount, wands = w.gc->State().wandCount;
  w.ac->getPrize(1, 5);
  w.ac->getPrize(2, 4);
  EXPECT_EQ(w.gc->State().bombCount, bombs + 5);
  EXPECT_EQ(w.gc->State().zoomCount, zooms + 4);
  EXPECT_EQ(w.amounts[0]->text, "x5");
  EXPECT_EQ(w.amounts[1]->text, "x4");
  w.ac->getPrize(7, 9);
  // The 9 is the 5 bombs and 4 zooms already paid, not the bonus passed with type 7.
  EXPECT_EQ(w.gc->State().bombCount + w.gc->State().zoomCount + w.gc->State().wandCount, bombs + zooms + wands + 9);
  EXPECT_EQ(w.Key(PrefKeys::AchievementPrizePopup), 7);  // written, gives nothing
  // Repeats the last prize, which has the unknown type, so the stock stays put.
  w.ac->GivePrizeX2();
  EXPECT_EQ(w.gc->State().bombCount + w.gc->State().zoomCount + w.gc->State().wandCount, bombs + zooms + wands + 9);
}

TEST(Achievements, ARestartLowersTheCountersButNeverAReachedRow) {
  AchievementsWorld w;
  w.t.Frames(1);
  for (int i = 0; i < 10; ++i) w.Finish(i);
  w.ac->SetState(0, 1);  // COLOR 10 IMAGES collected, COLOR 10 FOOD waiting
  // The active picture is still the last one finished, so it counts down from 10 to 9.
  w.ac->restartPicture();
  EXPECT_EQ(w.Key(PrefKeys::FOOD), 9);
  EXPECT_EQ(w.Key(PrefKeys::IMAGES), 9);
  EXPECT_EQ(w.ac->State(0), 1);
  EXPECT_EQ(w.ac->State(2), 2);
  EXPECT_TRUE(w.profileBadge->activeSelf());

  // A picture that is not finished does not count down.
  w.gc->State().ActivePictureInfo->ColorsLeft()[0] = 1;
  w.ac->restartPicture();
  EXPECT_EQ(w.Key(PrefKeys::FOOD), 9);
  // Nor does a counter fall below zero.
  w.t.prefs().SetInt(PrefKeys::FOOD, 0);
  w.t.prefs().SetInt(PrefKeys::IMAGES, 0);
  // Finished again, so that the counters at zero, not an unfinished picture, are what stops the
  // count.
  w.gc->State().ActivePictureInfo->ColorsLeft()[0] = 0;
  w.ac->restartPicture();
  EXPECT_EQ(w.Key(PrefKeys::FOOD), 0);
  EXPECT_EQ(w.Key(PrefKeys::IMAGES), 0);
}

// A counter at the largest int stays there rather than wrapping round, and a
// stored negative one counts from zero.
TEST(Achievements, CountersStopAtTheLargestCountAndANegativeOneCountsFromZero) {
  AchievementsWorld w;
  w.t.Frames(1);
  w.t.prefs().SetInt(PrefKeys::FOOD, 2147483647);
  // Counted from zero the result is 1; plain addition would give -39.
  w.t.prefs().SetInt(PrefKeys::IMAGES, -40);
  w.Finish(0);
  EXPECT_EQ(w.Key(PrefKeys::FOOD), 2147483647);
  EXPECT_EQ(w.Key(PrefKeys::IMAGES), 1);
}

// achievementIds is a picture's group and not a row's idCategory: ANIMALS is group 3 but category
// 1, GAME is group 14 but category 13.
TEST(Achievements, GroupsWithoutACounterOnlyMoveImages) {
  struct Case {
    int achievementIds;
    const char* key;
  } cases[] = {{0, nullptr},        {1, nullptr},           {2, PrefKeys::FOOD},
               {3, PrefKeys::ANIMALS}, {9, PrefKeys::CREAM}, {14, PrefKeys::GAME},
               {15, nullptr},       {-3, nullptr}};
  for (const Case& c : cases) {
    const char* key = AchievementsController::CounterKeyFor(c.achievementIds);
    if (c.key) {
      EXPECT_STREQ(key, c.key) << c.achievementIds;
    } else {
      EXPECT_EQ(key, nullptr) << c.achievementIds;
    }
  }
}

TEST(Achievements, CountAtStartCountsReachedAndCollected) {
  AchievementsWorld w;
  w.count->node()->SetActive(false);  // the profile is not showing at start
  w.t.prefs().SetInt(PrefKeys::CAT, 25);  // rows 11 and 25 reached while no list was built
  w.t.prefs().SetInt("3", 1);
  w.t.prefs().SetInt("44", 2);
  w.t.prefs().SetInt("100", 1);
  w.t.prefs().SetInt("888", 1);  // the tutorial row is not counted here
  w.t.Frames(1);
  // Rows 11 and 25 raised by CAT, plus 3, 44 and 100 from the store. Collected and waiting rows
  // count alike, and 888 is left out.
  EXPECT_EQ(w.count->text, "5");
  // The start itself raises the row: CAT is category 11, its second-tier row is 11 + 14 = 25, and
  // the goal there happens to be 25 too.
  EXPECT_EQ(w.ac->State(25), 2);
  // "44" waits: both badges show from the start.
  EXPECT_TRUE(w.profileBadge->activeSelf());
}

TEST(AchievementRows, TextsAndFieldsOfEveryKind) {
  struct Case {
    int j;
    const char* name;
    const char* price;
    const char* border;
    int bonusNumber;
  } cases[] = {
      {0, "COLOR 10 IMAGES", "Win 2 Bombs", "/10", 1},
      {2, "COLOR 10 FOOD", "Win 2 Magic Wands", "/10", 3},
      {15, "COLOR 25 ANIMALS", "Win 3 Search Zooms", "/25", 2},
      {36, "COLOR 50 ICE CREAM", "Win 4 Magic Wands", "/50", 3},
      {51, "COLOR 75 PEOPLE", "Win 5 Bombs", "/75", 1},
      {69, "COLOR 100 GAME", "Win 6 Bombs", "/100", 1},
      {67, "COLOR 100 CAT", "Win 6 Magic Wands", "/100", 3},
  };
  // Row j is tier j / 14 and category j % 14. Row 36 is 2 * 14 + 8: the third tier, so a goal of
  // 50 and a prize of 4, and category 8, ICE CREAM. The tiers ask for 10, 25, 50, 75 and 100
  // pictures and pay 2 to 6.
  for (const Case& c : cases) {
    const AchievementRow row = AchievementsController::CategoryRow(c.j);
    EXPECT_EQ(row.nameAchievements, c.name);
    EXPECT_EQ(row.priceText, c.price);
    EXPECT_EQ(row.borderText, c.border);
    EXPECT_EQ(row.bonusNumber, c.bonusNumber) << c.j;
    EXPECT_EQ(row.idAchievement, c.j);
    EXPECT_EQ(row.idCategory, c.j % 14);
  }
  const AchievementRow tutorial = AchievementsController::TutorialRow();
  EXPECT_EQ(tutorial.nameAchievements, "FINISH TUTORIAL");
  EXPECT_EQ(tutorial.priceText, "Win 9 Super Powers");
  EXPECT_EQ(tutorial.borderText, "/1");
  EXPECT_EQ(tutorial.idAchievement, 888);
  // The 9 in the text does not come from bonus, which is 0 for this row.
  EXPECT_EQ(tutorial.bonus, 0);
}

}  // namespace
}  // namespace tinto
