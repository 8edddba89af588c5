// The level-complete popup's buttons: back to the menus, play again, and a
// failed save that asks for the storage permission.
#include "menus/level_complete_popup.h"
#include "tests/popups/popup_fixture.h"

namespace tinto {
namespace {

// Opens the popup through the popup manager, with both ways out replaced by entries in steps. The
// tests can then tell which callback ran, and closed tells whether the popup reported its closing.
class LevelCompletePopupTest : public PopupTest {
 protected:
  LevelCompletePopupTest() {
    complete = MakePopup<LevelCompletePopup>(t, "level_complete");
    popups->popupInfos.push_back({"level_complete_popup", complete});
    complete->returnToMenus = [this] { steps.push_back("menus"); };
    complete->restartLevel = [this] { steps.push_back("restart"); };
    popups->Show("level_complete_popup", {1}, closed.Callback());
    // Lets the opening finish, so the tests begin with a popup at full size.
    t.Step(0.4);
  }
  LevelCompletePopup* complete = nullptr;
  std::vector<std::string> steps;
};

// No time passes between the call and the checks, so the popup must be off at once. The closed
// callback is not called on this way out.
TEST_F(LevelCompletePopupTest, CloseGoesBackToTheMenusAndIsGoneAtOnce) {
  complete->on_close_or_No_click();
  EXPECT_FALSE(complete->node()->activeSelf());
  EXPECT_FLOAT_EQ(complete->uiContainer->localScale.y, 1.0f);  // no shrinking
  EXPECT_EQ(steps, std::vector<std::string>{"menus"});
  EXPECT_EQ(closed.calls, 0);
}

// Unlike the close button, this reports a normal close straight away and switches the popup off
// only once its closing has run.
TEST_F(LevelCompletePopupTest, ContinueGoesBackToTheMenusAndCloses) {
  complete->OnContinueClicked();
  EXPECT_EQ(steps, std::vector<std::string>{"menus"});
  EXPECT_EQ(closed.calls, 1);
  EXPECT_FALSE(closed.cancelled);
  t.Step(0.4);
  EXPECT_FALSE(complete->node()->activeSelf());
}

TEST_F(LevelCompletePopupTest, PlayAgainSwitchesOffThenRestarts) {
  complete->on_playAgain_click();
  EXPECT_FALSE(complete->node()->activeSelf());
  EXPECT_EQ(steps, std::vector<std::string>{"restart"});
}

TEST_F(LevelCompletePopupTest, FailedSaveAsksForTheStoragePermission) {
  RecordingPopup* permissions = MakePopup<RecordingPopup>(t, "permissions");
  popups->popupInfos.push_back({"permissions_popup", permissions});
  complete->OnSaveToPhotosResponse(true);
  EXPECT_FALSE(permissions->isShowing);
  complete->OnSaveToPhotosResponse(false);
  EXPECT_TRUE(permissions->isShowing);
  // One entry means the successful save did not open the popup and the failed one opened it once.
  EXPECT_EQ(permissions->shownWith, std::vector<size_t>{1});
}

}  // namespace
}  // namespace tinto
