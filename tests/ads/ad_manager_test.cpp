// Rewarded videos: the power-ups given when the video starts, the popup that
// confirms them on return, a pause with nothing pending, no network, a video
// that keeps the game waiting, and the achievement prize's double control.
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/achievements_bonus_x2.h"
#include "game/game_controller.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "popups/popup.h"
#include "popups/popup_controller.h"
#include "services/loading_manager.h"
#include "services/no_connection_notice.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Drives the ad manager inside a small scene: a game controller, four popups found by id, the
// loading overlay and a no-connection panel, with fakes in place of the device's network and video
// service. A test asks for a video, steps frames so that it can start, then pauses and resumes the
// host, because the confirmation popup appears only on the return. Prizes are read from the game
// state, while the fake's counters show what was asked of the video service.
class AdTest : public ::testing::Test {
 protected:
  AdTest() {
    services = fakes.services();
    t.UseDevice(&services);
    gc = AddGameController(t);
    noConnection = t.root()->CreateChild("no_connection");
    t.root()->CreateChild("services")->AddComponent<NoConnectionNotice>()->panel = noConnection;
    popups = t.root()->CreateChild("popups")->AddComponent<PopupController>();
    // Shown and Amount look popups up by these ids and use the result directly, so a test may name
    // only these four.
    for (const char* id : {"bonus_bombs", "bonus_wands", "bonus_zooms", "not_reachable"}) {
      popups->popupInfos.push_back({id, MakePopup(id)});
    }
    loading = t.root()->CreateChild("loading_manager")->AddComponent<LoadingManager>();
    loading->Loading = t.root()->CreateChild("loading");
    // Hidden at the start, so an active overlay later means that a request raised it.
    loading->Loading->SetActive(false);
    ads = t.root()->CreateChild("ads")->AddComponent<AdManager>();
    // Lets the new components start; the first test checks the started service without stepping
    // any further frame.
    t.Frames(1);
  }

  // A popup whose content's sixth element is the amount.
  Popup* MakePopup(const std::string& id) {
    Node* panel = t.root()->CreateChild(id);
    Popup* popup = panel->AddComponent<Popup>();
    popup->background = panel->CreateChild("backdrop")->AddComponent<Image>();
    popup->uiContainer = panel->CreateChild("content");
    // Takes child indexes 0 to 4, which puts the amount at index 5.
    for (int i = 0; i < 5; ++i) popup->uiContainer->CreateChild("part");
    // Starts at x1, so the x3 a test expects can only come from a rewrite.
    popup->uiContainer->CreateChild("amount")->AddComponent<Text>()->text = "x1";
    panel->SetActive(false);
    return popup;
  }

  bool Shown(const char* id) { return popups->GetPopupById(id)->node()->activeSelf(); }
  std::string Amount(const char* id) {
    return popups->GetPopupById(id)->GetUiContainer()->Find("amount")->GetComponent<Text>()->text;
  }
  // The video takes the screen and gives it back, as the app going away and returning.
  void WatchVideo() {
    t.host.SetPaused(true);
    t.host.SetPaused(false);
    t.Frames(3);
  }

  // The host gets a pointer to services. Members are destroyed in reverse order, so t and its
  // nodes go first, while the fakes still exist.
  FakeDeviceServices fakes;
  DeviceServices services;
  TestHost t;
  GameController* gc = nullptr;
  PopupController* popups = nullptr;
  Node* noConnection = nullptr;
  LoadingManager* loading = nullptr;
  AdManager* ads = nullptr;
};

TEST_F(AdTest, TheServiceIsStartedWithTheKeyAndAVideoLoads) {
  EXPECT_TRUE(fakes.rewardedVideo.initialized);
  EXPECT_EQ(fakes.rewardedVideo.appKey, ads->appKey);
  EXPECT_GE(fakes.rewardedVideo.loadCount, 1);
}

TEST_F(AdTest, ABombVideoAddsThreeBombsWhenItStartsAndConfirmsThemOnReturn) {
  const int bombs = gc->State().bombCount;
  ads->ShowPowerUpVideo(1);
  t.Frames(2);
  EXPECT_EQ(fakes.rewardedVideo.showCount, 1);
  EXPECT_EQ(gc->State().bombCount, bombs + 3);
  // The state between start and return: the bombs are already in stock, but their popup is held
  // back.
  EXPECT_TRUE(ads->isAdvertisingStart);
  EXPECT_FALSE(noConnection->activeSelf());
  EXPECT_FALSE(Shown("bonus_bombs"));

  WatchVideo();
  EXPECT_TRUE(Shown("bonus_bombs"));
  EXPECT_EQ(Amount("bonus_bombs"), "x3");
  // Zero means that no request is pending.
  EXPECT_EQ(ads->Id, 0);
  EXPECT_FALSE(loading->Loading->activeSelf());
  // The return only confirms; a second grant here would give bombs + 6.
  EXPECT_EQ(gc->State().bombCount, bombs + 3);
}

TEST_F(AdTest, EachPowerUpHasItsPrizeAndItsPopup) {
  struct Case {
    int id;
    const char* popup;
    int GameState::*stock;
  };
  for (const Case c : {Case{2, "bonus_wands", &GameState::wandCount},
                       Case{3, "bonus_zooms", &GameState::zoomCount}}) {
    // Both cases share one scene, so the stock is read anew for each.
    const int before = gc->State().*c.stock;
    ads->ShowPowerUpVideo(c.id);
    t.Frames(2);
    WatchVideo();
    EXPECT_EQ(gc->State().*c.stock, before + 3) << c.popup;
    EXPECT_TRUE(Shown(c.popup)) << c.popup;
  }
  // 0 and 4 lie just outside the ids 1 to 3 that have a popup.
  EXPECT_STREQ(AdManager::PopupId(0), "");
  EXPECT_STREQ(AdManager::PopupId(4), "");
}

TEST_F(AdTest, APauseWithNoRewardPendingShowsNothing) {
  loading->activeLoadingPopup();
  t.Step(0.6);
  ASSERT_TRUE(loading->Loading->activeSelf());
  WatchVideo();
  for (const char* id : {"bonus_bombs", "bonus_wands", "bonus_zooms"}) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_FALSE(loading->Loading->activeSelf());
}

TEST_F(AdTest, WithoutANetworkTheVideoDoesNotStart) {
  fakes.network.reachable = false;
  // The fixture has already caused a load, so the test compares with this count instead of zero.
  const int loads = fakes.rewardedVideo.loadCount;
  ads->ShowPowerUpVideo(1);
  t.Step(1.0);
  EXPECT_TRUE(Shown("not_reachable"));
  EXPECT_EQ(fakes.rewardedVideo.loadCount, loads);
  EXPECT_EQ(fakes.rewardedVideo.showCount, 0);
  // The request is dropped, not kept for when the network returns.
  EXPECT_EQ(ads->Id, 0);
}

TEST_F(AdTest, AVideoThatIsNotReadyKeepsTheRewardWaiting) {
  // Both settings are needed: one stops later loads from making a video ready, the other withdraws
  // the video the fixture has already loaded.
  fakes.rewardedVideo.readyOnLoad = false;
  fakes.rewardedVideo.SetReady(false);
  const int bombs = gc->State().bombCount;
  ads->ShowPowerUpVideo(1);
  t.Step(6.0);
  EXPECT_EQ(fakes.rewardedVideo.showCount, 0);
  EXPECT_TRUE(loading->Loading->activeSelf());
  // Past its five seconds the overlay can be tapped away; the wait goes on.
  loading->onClick();
  EXPECT_FALSE(loading->Loading->activeSelf());
  fakes.rewardedVideo.SetReady(true);
  // The tap hid only the overlay; the request survived it and is served as soon as a video is
  // ready.
  t.Frames(2);
  EXPECT_EQ(fakes.rewardedVideo.showCount, 1);
  EXPECT_EQ(gc->State().bombCount, bombs + 3);
}

TEST_F(AdTest, TheDoubleControlPlaysAVideoAndClosesThePrizePopups) {
  auto* x2 = t.root()->CreateChild("bonus_x2")->AddComponent<AchievementsBonusX2>();
  x2->bombPrizePopup = t.root()->CreateChild("prize_bombs");
  x2->zoomPrizePopup = t.root()->CreateChild("prize_zooms");
  x2->wandPrizePopup = t.root()->CreateChild("prize_wands");
  // Lets the control start before it is pressed.
  t.Frames(1);
  x2->onClick();
  t.Frames(2);
  EXPECT_EQ(fakes.rewardedVideo.showCount, 1);
  EXPECT_FALSE(x2->bombPrizePopup->activeSelf());
  EXPECT_FALSE(x2->zoomPrizePopup->activeSelf());
  EXPECT_FALSE(x2->wandPrizePopup->activeSelf());
  EXPECT_FALSE(loading->Loading->activeSelf());
}

}  // namespace
}  // namespace tinto
