// The level-complete popup on the real screen configuration: finishing a
// picture by taps opens it a second after the zoom out, with the finished
// picture; its buttons close it onto the completion view or start the
// picture over, and the backdrop keeps taps off the game beneath.
#include <gtest/gtest.h>

#include <string>

#include "content/screens/builder.h"
#include "content/screens/game_screen.h"
#include "content/screens/level_complete_popup_screen.h"
#include "game/coloring_theme.h"
#include "game/game_controller.h"
#include "game/picture_completion.h"
#include "menus/level_complete_popup.h"
#include "model/texture_controller.h"
#include "platform/scene/node.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "tests/support/coloring_screen_world.h"

namespace tinto {
namespace {

class CompletionPopupTest : public ::testing::Test, public ColoringScreenWorld {
 protected:
  CompletionPopupTest()
      : ColoringScreenWorld(
            {TestCategory({"1\npair\nFalse,0\nFalse,0\n2,1\n0,0\n0.9,0.2,0.3\n"})}) {
    ScreenBuilder ui(t.host, "");
    popup = BuildLevelCompletePopup(ui, t.root(), *gc, *screen.completion);
    picture = gc->State().PictureInfos.front();
    gc->StartLevel(*picture);
    t.Frames(2);
  }

  Vec2 Cell(int x) const { return gc->CellCenter(x, 0); }

  void FinishAndWaitForThePopup() {
    t.Tap(Cell(0));
    t.Tap(Cell(1));
    ASSERT_TRUE(gc->levelCompleted());
    t.Step(1.2);
    ASSERT_TRUE(popup.popup->node()->activeSelf());
    t.Step(0.4);  // fully open
  }

  LevelCompletePopupScreen popup;
  PictureInformation* picture = nullptr;
};

TEST_F(CompletionPopupTest, OpensWithTheFinishedPictureAndClosesOntoTheCompletionView) {
  FinishAndWaitForThePopup();
  ASSERT_TRUE(popup.popup->completedImage->texture);
  EXPECT_NEAR(popup.popup->completedImage->texture->GetPixel(1, 0).r, 0.9f, 0.01f);
  EXPECT_TRUE(popup.shareButton->IsInteractable());
  EXPECT_TRUE(popup.saveButton->IsInteractable());
  t.Tap(TestHost::CenterOf(popup.closeButton->node()));
  EXPECT_FALSE(popup.popup->node()->activeSelf());
  EXPECT_TRUE(screen.completion->refs.wellDone->activeSelf());
  EXPECT_TRUE(gc->levelCompleted());
}

TEST_F(CompletionPopupTest, PlayAgainStartsThePictureOverWithoutItsCompletionView) {
  FinishAndWaitForThePopup();
  t.Tap(TestHost::CenterOf(popup.playAgainButton->node()));
  t.Frames(2);
  EXPECT_FALSE(popup.popup->node()->activeSelf());
  EXPECT_FALSE(gc->levelCompleted());
  EXPECT_FALSE(screen.completion->refs.wellDone->activeSelf());
  EXPECT_EQ(picture->ProgressPercentage(), 0.0f);
  // Finished again, it is counted again: playing again is a new finish.
  t.Tap(Cell(0));
  t.Tap(Cell(1));
  EXPECT_EQ(gc->State().countDonePictures, 2);
}

TEST_F(CompletionPopupTest, ContinueClosesWithItsAnimationAndTheBackdropKeepsTapsOffTheGame) {
  FinishAndWaitForThePopup();
  const int finished = gc->State().countDonePictures;
  t.Tap(TestHost::CenterOf(screen.themeButton->node()));  // under the backdrop
  EXPECT_TRUE(screen.theme->light());
  t.Tap(TestHost::CenterOf(popup.continueButton->node()));
  EXPECT_FALSE(popup.popup->isShowing);
  EXPECT_TRUE(popup.popup->node()->activeSelf());
  t.Step(0.4);
  EXPECT_FALSE(popup.popup->node()->activeSelf());
  EXPECT_EQ(gc->State().countDonePictures, finished);
}

}  // namespace
}  // namespace tinto
