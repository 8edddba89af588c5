// Opening a picture from a list: the list stays under the coloring screen
// while it slides in, once it is there only the coloring screen is on, and
// the way back finds the list in place.
#include <gtest/gtest.h>

#include "menus/picture_list_item.h"
#include "platform/ui/button.h"
#include "tests/menus/scene_fixture.h"

namespace tinto {
namespace {

TEST(OpenPictureTest, TheListStaysBehindTheSlidingColoringScreenAndGoesOnceItIsThere) {
  SceneWorld w;
  TestHost& t = w.t;
  ScreenTransitionController* screens = w.screens;
  GameController* gc = w.gc;
  UIController* menus = w.menus;
  Node* main = screens->GetScreenInfo(ScreenTransitionController::MainScreenId)->node();
  Node* categories = screens->GetScreenInfo(ScreenTransitionController::CategoriesScreenId)->node();
  Node* game = screens->GetScreenInfo(ScreenTransitionController::GameScreenId)->node();
  PictureListItem* tile = nullptr;
  for (PictureListItem* item : categories->GetComponentsInChildren<PictureListItem>()) {
    if (item->pictureInfo && item->pictureInfo->Id() == "food_b") tile = item;
  }
  ASSERT_TRUE(tile);
  t.Tap(t.CenterOf(tile->node()));
  t.Step(0.15);
  ASSERT_EQ(gc->State().ActivePictureInfo, w.Picture("food_b"));
  EXPECT_TRUE(screens->isAnimating);
  // Half way: both are drawn, the list going out to the left, the coloring
  // screen coming in from the right.
  EXPECT_TRUE(categories->activeInHierarchy());
  EXPECT_TRUE(game->activeInHierarchy());
  EXPECT_LT(categories->rect.anchoredPosition.x, -1.0f);
  EXPECT_GT(game->rect.anchoredPosition.x, 1.0f);

  w.Settle();
  EXPECT_EQ(w.Screen(), "game");
  EXPECT_FALSE(main->activeSelf());
  EXPECT_TRUE(game->activeSelf());
  for (Node* object : w.nav->ScreenObjects()) {
    const tinto::Screen* screen = object->GetComponent<tinto::Screen>();
    EXPECT_EQ(object->activeSelf(), screen && screen->id == "game") << object->name;
  }

  // Opened again while it shows (as the menus do after a refresh) there is
  // no slide: the screens are switched at once.
  main->SetActive(true);
  menus->StartLevel(*w.Picture("food_a"));
  EXPECT_FALSE(main->activeSelf());
  EXPECT_TRUE(game->activeSelf());
  w.Settle();
  EXPECT_EQ(w.Screen(), "game");
  EXPECT_EQ(gc->State().ActivePictureInfo, w.Picture("food_a"));

  // Back: the list slid out under the coloring screen comes back in place.
  w.scene.game.backButton->Press();
  w.Settle();
  EXPECT_EQ(w.Screen(), "categories");
  EXPECT_TRUE(main->activeSelf());
  EXPECT_NEAR(categories->rect.anchoredPosition.x, 0.0f, 0.5f);
}

}  // namespace
}  // namespace tinto
