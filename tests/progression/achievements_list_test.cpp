// The achievements list: 71 rows tier by tier, rows that reorder themselves a
// second after they start, collecting a prize by tapping its row.
#include <gtest/gtest.h>

#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/achievements_controller.h"
#include "progression/achievements_item_list.h"
#include "progression/achievements_list_item.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Runs the achievements list against a working controller and checks the rows a player would see.
// ListWorld builds both on a test host, wires the controller's update callback to the list, and
// lets the rows settle before a test looks at them. Finishing a picture or tapping a row changes
// the store, the power-up stock and the rows, and the tests then read rows, badge, popup and keys.
// Positions are read from the order of the container's children, so moving a row means moving its
// node.
struct ListWorld {
  TestHost t;
  GameController* gc = nullptr;
  AchievementsController* ac = nullptr;
  AchievementsItemList* list = nullptr;
  Node* container = nullptr;
  Node* badge = nullptr;
  Node* wandPopup = nullptr;
  Text* wandAmount = nullptr;
  int tutorialStarts = 0;

  // before runs ahead of the AchievementsController being added, so counters it writes are in the
  // store when the controller starts.
  explicit ListWorld(const std::function<void(Prefs&)>& before = {}) {
    gc = AddGameController(t);
    if (before) before(t.prefs());
    Node* row = t.root()->CreateChild("row template");
    row->SetActive(false);
    row->AddComponent<Image>();
    row->AddComponent<Button>();
    auto* item = row->AddComponent<AchievementsListItem>();
    item->nameAchievements = row->CreateChild("name")->AddComponent<Text>();
    item->priceText = row->CreateChild("price")->AddComponent<Text>();
    item->inProgressText = row->CreateChild("progress")->AddComponent<Text>();
    item->borderText = row->CreateChild("border")->AddComponent<Text>();
    item->achievementsImage = row->CreateChild("icon")->AddComponent<Image>();
    item->doneImage = row->CreateChild("tick");
    item->doneImage->SetActive(false);
    item->notificationImage = row->CreateChild("badge");
    item->notificationImage->SetActive(false);
    container = t.root()->CreateChild("achievements container");

    badge = t.root()->CreateChild("profile badge");
    wandPopup = t.root()->CreateChild("wand popup");
    wandPopup->SetActive(false);
    wandAmount = wandPopup->CreateChild("amount")->AddComponent<Text>();
    Node* controllers = t.root()->CreateChild("progression");
    ac = controllers->AddComponent<AchievementsController>();
    list = controllers->AddComponent<AchievementsItemList>();
    list->rowTemplate = row;
    list->AchievementsContainer = container;
    // Sprite 15 belongs to the tutorial row, so the list needs 16 entries. Each is a separate
    // object, so comparing pointers tells which one a row took.
    for (int i = 0; i < 16; ++i) list->ImageOfAchievements.push_back(std::make_shared<Sprite>());
    ac->gameController = gc;
    ac->notificationOnProfile = badge;
    ac->wandPrizePopup = wandPopup;
    ac->wandPrizeAmount = wandAmount;
    ac->UpdateAchievementsItemList = [this] { list->UpdateAchievementsItemList(); };
    ac->startTutorial = [this] { ++tutorialStarts; };
    t.Frames(1);
    list->UpdateAchievementsItemList();
    // Goes past the rows' one-second delay, so a test begins with the order already settled.
    t.Step(1.5);
  }

  std::vector<AchievementsListItem*> Rows() {
    std::vector<AchievementsListItem*> rows;
    for (const auto& child : container->children()) {
      // A destroyed node can still be listed as a child, and counting it would inflate the 71 rows
      // and shift the positions.
      if (child->destroyed()) continue;
      rows.push_back(child->GetComponent<AchievementsListItem>());
    }
    return rows;
  }
  AchievementsListItem* Row(int id) {
    for (AchievementsListItem* row : Rows())
      if (row->idAchievement == id) return row;
    return nullptr;
  }
  int Position(int id) {
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->idAchievement == id) return int(i);
    return -1;
  }
  void FinishFood() {
    // Static because the game state keeps a pointer to the picture, which must outlive this call.
    static PictureInformation food("1\nfood_x\nFalse,0\nFalse,0\n1,1\n0\n200,40,40\n");
    food.achievementIds = 2;
    gc->State().ActivePictureInfo = &food;
    ac->SetAchievementIds();
  }
};

// The 71 rows are 14 categories in five tiers, ids 0 to 69, plus the tutorial row with id 888.
TEST(AchievementsList, SeventyOneRowsTierByTierWithTheTutorialFirstWhileUnfinished) {
  ListWorld w;
  const auto rows = w.Rows();
  ASSERT_EQ(rows.size(), 71u);
  // The unfinished tutorial row moved to the top; the others kept their order.
  EXPECT_EQ(rows[0]->idAchievement, 888);
  EXPECT_EQ(rows[0]->nameAchievements->text, "FINISH TUTORIAL");
  for (int j = 0; j < 70; ++j) EXPECT_EQ(rows[size_t(j + 1)]->idAchievement, j);
  // The tutorial on top shifts the others by one, so index 3 holds id 2 and index 70 holds id 69.
  EXPECT_EQ(rows[3]->nameAchievements->text, "COLOR 10 FOOD");
  EXPECT_EQ(rows[3]->priceText->text, "Win 2 Magic Wands");
  EXPECT_EQ(rows[3]->inProgressText->text, "0");
  EXPECT_EQ(rows[3]->borderText->text, "/10");
  EXPECT_EQ(rows[3]->achievementsImage->sprite, w.list->ImageOfAchievements[2]);
  EXPECT_EQ(rows[0]->achievementsImage->sprite, w.list->ImageOfAchievements[15]);
  EXPECT_EQ(rows[70]->nameAchievements->text, "COLOR 100 GAME");
  EXPECT_FALSE(w.badge->activeSelf());

  // Tapping a row in progress only checks the badges again.
  const int wands = w.gc->State().wandCount;
  w.Row(2)->node()->GetComponent<Button>()->Press();
  EXPECT_EQ(w.gc->State().wandCount, wands);
  EXPECT_EQ(w.ac->State(2), 0);
  EXPECT_EQ(w.tutorialStarts, 0);
  // Tapping the unfinished tutorial row starts the tutorial.
  w.Row(888)->node()->GetComponent<Button>()->Press();
  EXPECT_EQ(w.tutorialStarts, 1);
  // wands was read before the taps, so the 3 stands for the bombs: starting the tutorial pays out
  // nothing.
  EXPECT_EQ(w.gc->State().wandCount + w.gc->State().bombCount, wands + 3);
}

TEST(AchievementsList, TheTenthFoodPictureRaisesItsRowAndTheTapCollectsIt) {
  // One short of the first tier's ten, so a single finished picture reaches row 2.
  ListWorld w([](Prefs& prefs) { prefs.SetInt(PrefKeys::FOOD, 9); });
  EXPECT_EQ(w.Row(2)->inProgressText->text, "9");
  w.FinishFood();
  w.t.Frames(1);
  // Looked up again because finishing a picture updates the list, and checked before the second is
  // over, while the row has not yet moved.
  AchievementsListItem* food = w.Row(2);
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->number, 10);
  EXPECT_TRUE(food->doneImage->activeSelf());
  EXPECT_TRUE(food->notificationImage->activeSelf());
  EXPECT_FALSE(food->inProgressText->node()->activeSelf());
  EXPECT_TRUE(w.badge->activeSelf());
  w.t.Step(1.1);
  // At the top with the unfinished tutorial, which places itself last and so
  // stands above it.
  EXPECT_EQ(w.Position(888), 0);
  EXPECT_EQ(w.Position(2), 1);

  const int wands = w.gc->State().wandCount;
  food->node()->GetComponent<Button>()->Press();
  EXPECT_EQ(w.gc->State().wandCount, wands + 2);
  EXPECT_TRUE(w.wandPopup->activeSelf());
  EXPECT_EQ(w.wandAmount->text, "x2");
  // The prize's type and size go into the store as well: 3 means wands, 2 is how many.
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::AchievementPrizePopup), 3);
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::AchievementPrizeBonus), 2);
  // State 1 means collected; 0 is in progress and 2 is reached but waiting for the tap.
  EXPECT_EQ(w.ac->State(2), 1);
  EXPECT_EQ(w.Position(2), 70);
  EXPECT_FLOAT_EQ(food->achievementsImage->color.a, 0.5f);
  // The same picture also raised the count of all pictures, but only to 1, so no other row is
  // waiting and the badge goes out.
  EXPECT_FALSE(w.badge->activeSelf());
  // A second tap gives nothing more.
  food->node()->GetComponent<Button>()->Press();
  EXPECT_EQ(w.gc->State().wandCount, wands + 2);

  // Rebuilt after a restart lowered the counter: the row stays collected, at the end.
  w.t.prefs().SetInt(PrefKeys::FOOD, 9);
  w.list->UpdateAchievementsItemList();
  w.t.Step(1.5);
  EXPECT_EQ(w.ac->State(2), 1);
  EXPECT_EQ(w.Position(2), 70);
  EXPECT_EQ(w.Rows().size(), 71u);
}

TEST(AchievementsList, AFinishedTutorialRowGoesToTheEndAndTappingItStartsNothing) {
  ListWorld w([](Prefs& prefs) { prefs.SetInt(PrefKeys::TutorialPrize, 1); });
  EXPECT_EQ(w.Position(888), 70);
  AchievementsListItem* tutorial = w.Row(888);
  EXPECT_TRUE(tutorial->doneImage->activeSelf());
  EXPECT_FALSE(tutorial->notificationImage->activeSelf());
  // All three stocks are summed, so a prize paid in any one of them would show.
  const int stock = w.gc->State().bombCount + w.gc->State().wandCount + w.gc->State().zoomCount;
  tutorial->node()->GetComponent<Button>()->Press();
  EXPECT_EQ(w.tutorialStarts, 0);
  EXPECT_EQ(w.gc->State().bombCount + w.gc->State().wandCount + w.gc->State().zoomCount, stock);
}

}  // namespace
}  // namespace tinto
