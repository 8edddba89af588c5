// Popups on TestHost: opening and closing animations, the closing callback,
// reopening while closing, the registry, "not_reachable" and the
// self-closing timer after a rewarded video.
#include "tests/popups/popup_fixture.h"

#include "popups/connection_notice.h"

namespace tinto {
namespace {

TEST_F(PopupTest, ShowFadesTheBackdropInAndGrowsTheContent) {
  // The braces build a PopupData of two items, a string and a number; RecordingPopup notes only
  // the count, hence the 2 expected below.
  popups->Show("dialog", {std::string("x"), 2});
  EXPECT_TRUE(popup->isShowing);
  EXPECT_TRUE(popup->node()->activeSelf());
  // Checked before any frame runs: Show itself has to put backdrop and content at their starting
  // values, or the popup would flash at full size first.
  EXPECT_EQ(BackdropAlpha(), 0.0f);
  EXPECT_EQ(ContentScale(), 0.0f);
  EXPECT_EQ(popup->shownWith, std::vector<size_t>{2});
  t.Step(0.175);
  EXPECT_GT(ContentScale(), 0.5f);  // ease-out: past half way at half time
  EXPECT_LT(ContentScale(), 1.0f);
  // 0.425 s in total, past the end of an opening whose half time is 0.175 s, so the values must be
  // exactly final.
  t.Step(0.25);
  EXPECT_FLOAT_EQ(ContentScale(), 1.0f);
  EXPECT_FLOAT_EQ(popup->uiContainer->localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(BackdropAlpha(), 0.6f);
  // MakePopup made the backdrop black; the fade may change its alpha only.
  EXPECT_EQ(popup->background->color.r, 0.0f);
}

TEST_F(PopupTest, HideCallsTheCallbackOnceAtOnceAndSwitchesOffAfterShrinking) {
  popups->Show("dialog", {}, closed.Callback());
  t.Step(0.4);
  popup->Hide(true, {1, 2, 3});
  EXPECT_FALSE(popup->isShowing);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_TRUE(closed.cancelled);
  EXPECT_EQ(closed.outItems, 3u);
  EXPECT_TRUE(popup->node()->activeSelf());  // still shrinking
  // The two steps bracket the end of the shrinking: the node is still on after 0.2 s and off after
  // 0.4 s.
  t.Step(0.2);
  EXPECT_TRUE(popup->node()->activeSelf());
  t.Step(0.2);
  EXPECT_FALSE(popup->node()->activeSelf());
  EXPECT_FLOAT_EQ(BackdropAlpha(), 0.0f);
  // Hiding a popup that is already closed must not report a second time, so the count stays at 1.
  popup->Hide(false);
  EXPECT_EQ(closed.calls, 1);
}

TEST_F(PopupTest, ReopeningWhileClosingRunsTheWholeOpeningAndStaysOpen) {
  popups->Show("dialog");
  t.Step(0.4);
  popup->Hide(false);
  // Long enough to be well into the closing, but the node has not been seen to switch off yet.
  t.Step(0.3);
  popups->Show("dialog");
  EXPECT_EQ(ContentScale(), 0.0f);
  t.Step(0.1);
  EXPECT_LT(ContentScale(), 1.0f);  // the opening is not cut short
  // 0.6 s after reopening, the interrupted closing would long have ended; if it were still
  // running, it would have switched the node off by now.
  t.Step(0.5);
  EXPECT_TRUE(popup->node()->activeSelf());
  EXPECT_FLOAT_EQ(ContentScale(), 1.0f);
  EXPECT_EQ(popup->shownWith.size(), 2u);
}

TEST_F(PopupTest, RegistryOpensTheFirstOfTwoWithOneIdAndIgnoresUnknownIds) {
  RecordingPopup* second = MakePopup<RecordingPopup>(t, "second");
  popups->popupInfos.push_back({"dialog", second});
  EXPECT_EQ(popups->GetPopupById("dialog"), popup);
  popups->Show("dialog");
  EXPECT_TRUE(popup->isShowing);
  EXPECT_FALSE(second->isShowing);
  // An unknown id opens nothing, so the callback passed along with it is never called either.
  popups->Show("nothing_here", {}, closed.Callback());
  EXPECT_EQ(popups->GetPopupById("nothing_here"), nullptr);
  EXPECT_EQ(closed.calls, 0);
}

TEST_F(PopupTest, ADestroyedPopupIsNoLongerFoundUnderItsId) {
  RecordingPopup* second = MakePopup<RecordingPopup>(t, "second");
  popups->popupInfos.push_back({"dialog", second});
  popup->node()->Destroy();
  EXPECT_EQ(popups->GetPopupById("dialog"), second);  // at once, not only once freed
  t.Frames(1);
  second->node()->Destroy();
  t.Frames(1);
  EXPECT_EQ(popups->GetPopupById("dialog"), nullptr);
  // With both popups destroyed, the id behaves like an unknown one: nothing opens and nothing is
  // reported as closed.
  popups->Show("dialog", {}, closed.Callback());
  EXPECT_EQ(closed.calls, 0);
}

TEST_F(PopupTest, NotReachableShowsTheNoNetworkPanelForASecondEvenWithoutItsPopup) {
  struct Panel : ConnectionNotice {
    std::vector<bool> shown;
    void ShowPanel(bool on) override { shown.push_back(on); }
    void ShowNoConnectionNotice() override { ADD_FAILURE() << "not the timed notice"; }
  } panel;
  popups->connectionNotice = &panel;
  // No popup is registered under this id in this test, yet the panel must still be switched on,
  // and off again between 0.9 s and 1.1 s later.
  popups->Show("not_reachable");
  EXPECT_EQ(panel.shown, std::vector<bool>{true});
  t.Step(0.9);
  EXPECT_EQ(panel.shown.size(), 1u);
  t.Step(0.2);
  EXPECT_EQ(panel.shown, (std::vector<bool>{true, false}));
}

TEST_F(PopupTest, HideNoPermissionsWaitsForAVideoOrReportsNoNetwork) {
  RecordingPopup* offline = MakePopup<RecordingPopup>(t, "offline");
  popups->popupInfos.push_back({"not_reachable", offline});
  popups->Show("dialog");
  // While no video is ready the request stays pending over several frames; it starts by itself
  // once one is.
  fakes.rewardedVideo.SetReady(false);
  popup->HideNoPermissions(false);
  t.Frames(3);
  EXPECT_FALSE(popup->isAdvertisingStart);
  fakes.rewardedVideo.SetReady(true);
  t.Frames(2);
  EXPECT_TRUE(popup->isAdvertisingStart);
  EXPECT_FALSE(offline->isShowing);

  // Without a network there is no waiting: the popup registered as "not_reachable" opens within
  // the call.
  fakes.network.reachable = false;
  popup->HideNoPermissions(false);
  EXPECT_TRUE(offline->isShowing);
}

TEST_F(PopupTest, AfterAVideoThePopupClosesItselfAfterFiveSecondsOrOnResume) {
  popups->Show("dialog", {}, closed.Callback());
  // Set by hand, so the timer is tested without playing a video.
  popup->isAdvertisingStart = true;
  t.Step(4.9);
  EXPECT_TRUE(popup->node()->activeSelf());
  t.Step(0.2);
  EXPECT_FALSE(popup->node()->activeSelf());
  EXPECT_FALSE(popup->isAdvertisingStart);
  EXPECT_FLOAT_EQ(popup->timeAdvertisingStart, 5.0f);
  EXPECT_EQ(closed.calls, 0);  // switched off, not closed

  popups->Show("dialog");
  popup->isAdvertisingStart = true;
  t.Step(1.0);
  // Only one of the five seconds has passed, so it is the resume, not the timer, that switches the
  // popup off.
  t.host.SetPaused(true);
  t.host.SetPaused(false);
  t.Frames(2);
  EXPECT_FALSE(popup->node()->activeSelf());
}

}  // namespace
}  // namespace tinto
