// The start-up screens and services: the loader's second, the agreement on
// the first start only, the logo's steps, the loading overlay's delay, its
// five untappable seconds and the coloring screen, and the network check's
// three-second panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pref_keys.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/frame_animation.h"
#include "services/start_up_animator.h"
#include "services/controller_internet.h"
#include "services/loading_circle.h"
#include "services/loading_controller.h"
#include "services/loading_manager.h"

namespace tinto {
namespace {

// The steps add up to 0.95 s and then 1.05 s, just either side of the second. The further 2 s show
// that the request is not repeated.
TEST(LoadingController, AsksForTheMainSceneAfterOneSecond) {
  TestHost t;
  std::vector<std::string> loaded;
  auto* loader = t.root()->CreateChild("loader")->AddComponent<LoadingController>();
  loader->loadScene = [&](const std::string& scene) { loaded.push_back(scene); };
  t.Step(0.95);
  EXPECT_TRUE(loaded.empty());
  t.Step(0.1);
  EXPECT_EQ(loaded, std::vector<std::string>{"Main_Categories"});
  t.Step(2.0);
  EXPECT_EQ(loaded.size(), 1u);
}

// Builds the panel with its four letters and circle under the host's root. The nodes belong to
// that tree and this struct keeps just a pointer, so letting it go out of scope removes nothing
// from the host.
struct StartPanel {
  explicit StartPanel(TestHost& t) {
    Node* panel = t.root()->CreateChild("start_panel");
    start = panel->AddComponent<StartUpAnimator>();
    start->startPanel = panel;
    start->AgreePanel = panel->CreateChild("agreement");
    start->second = 0.3f;
    for (size_t i = 0; i < 4; ++i) {
      start->letters[i] = panel->CreateChild("letter")->AddComponent<FrameAnimation>();
    }
    start->circle = panel->CreateChild("circle")->AddComponent<FrameAnimation>();
    // Every animation starts disabled, so an enabled one is a step that the animator has taken.
    for (FrameAnimation* a : animations()) {
      a->frameCount = 4;
      a->loop = false;
      a->SetEnabled(false);
    }
  }
  std::vector<FrameAnimation*> animations() const {
    return {start->letters[0], start->letters[1], start->letters[2], start->letters[3], start->circle};
  }
  // Counts enabled animations, finished or not. They do not loop and yet stay enabled after their
  // last frame, so the count grows from 1 to 5 as the logo builds up.
  int playing() const {
    int n = 0;
    for (FrameAnimation* a : animations()) n += a->enabled() ? 1 : 0;
    return n;
  }
  StartUpAnimator* start = nullptr;
};

TEST(StartPanel, TheFirstStartWaitsForTheAgreementAndLaterStartsSkipIt) {
  TestHost t;
  {
    StartPanel panel(t);
    // Ten pauses of 0.3 s, enough for the whole logo if the agreement did not hold it back. HasKey
    // below tells a stored 0 from a missing key, which GetInt alone would not.
    t.Step(3.0);
    EXPECT_EQ(t.prefs().GetInt(PrefKeys::Agreement), 0);
    EXPECT_TRUE(t.prefs().HasKey(PrefKeys::Agreement));
    EXPECT_TRUE(panel.start->AgreePanel->activeSelf());
    EXPECT_EQ(panel.playing(), 0);

    panel.start->ButtonOnPopUp();
    EXPECT_FALSE(panel.start->AgreePanel->activeSelf());
    EXPECT_EQ(t.prefs().GetInt(PrefKeys::Agreement), 1);
    t.Frames(1);
    EXPECT_EQ(panel.playing(), 1);
    // Five pauses of 0.3 s take about 1.5 s, so 3 s cover all the steps and the hiding of the
    // panel.
    t.Step(3.0);
    EXPECT_EQ(panel.playing(), 5);
    EXPECT_FALSE(panel.start->startPanel->activeSelf());
    // The old panel must be destroyed by hand, with a frame to let that take effect, so that just
    // the new panel is at work in the second half.
    panel.start->startPanel->Destroy();
    t.Frames(1);
  }
  // The next start: the same preferences, a new panel.
  StartPanel again(t);
  t.Frames(1);
  EXPECT_FALSE(again.start->AgreePanel->activeSelf());
  EXPECT_EQ(again.playing(), 1);
}

TEST(StartPanel, TheLogoTakesOneStepPerPauseAndThePanelGoesAfterFive) {
  TestHost t;
  // Stored before the panel is built, so the logo starts without waiting for the button.
  t.prefs().SetInt(PrefKeys::Agreement, 1);
  StartPanel panel(t);
  // Samples halfway between the steps (each pause ends within a frame of 0.3 s).
  t.Step(0.15);
  std::vector<int> steps;
  for (int i = 0; i < 5; ++i) {
    // Samples fall at 0.15, 0.47, 0.79, 1.11 and 1.43 s. The extra 0.02 s over the pause makes up
    // for each pause ending on a frame, which would otherwise let the steps drift past the
    // samples.
    if (i > 0) t.Step(0.32);
    steps.push_back(panel.playing());
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(panel.start->startPanel->activeSelf());
  t.Step(0.32);
  EXPECT_FALSE(panel.start->startPanel->activeSelf());
}

// The manager sits on a node of its own, so hiding the overlay or the game screen does not
// deactivate it. Both start hidden, the state in which a request may show the overlay.
class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    gameScreen = t.root()->CreateChild("game");
    gameScreen->SetActive(false);
    Node* overlay = t.root()->CreateChild("loading");
    overlay->SetActive(false);
    loading = t.root()->CreateChild("loading_manager")->AddComponent<LoadingManager>();
    loading->Loading = overlay;
    loading->gameScreen = gameScreen;
    t.Frames(1);
  }
  TestHost t;
  Node* gameScreen = nullptr;
  LoadingManager* loading = nullptr;
};

TEST_F(LoadingTest, TheOverlayAppearsAfterHalfASecondAndCannotBeTappedAwayForFive) {
  loading->activeLoadingPopup();
  t.Step(0.45);
  EXPECT_FALSE(loading->Loading->activeSelf());
  t.Step(0.1);
  EXPECT_TRUE(loading->Loading->activeSelf());
  // A startTime above zero marks a running count; Hide sets it back to 0.
  EXPECT_GT(loading->startTime, 0.0);

  t.Step(4.8);  // 5.35 s after the request, 4.85 s of counting
  loading->onClick();
  EXPECT_TRUE(loading->Loading->activeSelf());
  // Brings the count to about 5.15 s, so the same click that was ignored before now closes the
  // overlay.
  t.Step(0.3);
  loading->onClick();
  EXPECT_FALSE(loading->Loading->activeSelf());
}

TEST_F(LoadingTest, AskedForOnTheColoringScreenTheOverlayStaysHidden) {
  gameScreen->SetActive(true);
  // Shown by hand first, so the check below proves that the request hides the overlay and does not
  // merely fail to show it.
  loading->Loading->SetActive(true);
  loading->activeLoadingPopup();
  t.Step(0.6);
  EXPECT_FALSE(loading->Loading->activeSelf());
  // It still counts, so a later request starts afresh.
  EXPECT_GT(loading->startTime, 0.0);
  loading->Hide();
  EXPECT_EQ(loading->startTime, 0.0);
}

TEST(LoadingCircle, TurnsTwoHundredDegreesASecond) {
  TestHost t;
  auto* circle = t.root()->CreateChild("circle")->AddComponent<LoadingCircle>();
  t.Frames(1);
  // Taken after the first frame, which may already have turned the circle, so the checks measure
  // differences from here.
  const float before = circle->angle();
  t.Step(1.5);
  EXPECT_NEAR(circle->angle() - before, 300.0f, 0.5f);
  t.Step(1.0);
  // 300 degrees and another 200 make 500, which wraps to 140 past the start, so the angle is kept
  // below 360.
  EXPECT_NEAR(circle->angle(), std::fmod(before + 500.0f, 360.0f), 0.5f);
  EXPECT_EQ(circle->node()->localRotation, circle->angle());
}

class NetworkCheckTest : public ::testing::Test {
 protected:
  NetworkCheckTest() {
    services = fakes.services();
    // The host is given the address of services, so fakes and services are declared before t and
    // outlive it.
    t.UseDevice(&services);
    check = t.root()->CreateChild("internet")->AddComponent<ControllerInternet>();
    check->netConnectionPanel = t.root()->CreateChild("no_connection");
    check->netConnectionPanel->SetActive(false);
    // Stands in for the panel's animator and writes each flag down as text, such as "Test=true",
    // so that order and repeats can be compared.
    check->animator = [this](const std::string& name, bool value) {
      flags.push_back(name + (value ? "=true" : "=false"));
    };
    t.Frames(1);
  }
  FakeDeviceServices fakes;
  DeviceServices services;
  TestHost t;
  ControllerInternet* check = nullptr;
  std::vector<std::string> flags;
};

TEST_F(NetworkCheckTest, APageMeansOnline) {
  check->CheckNetConnection();
  t.Frames(1);
  EXPECT_EQ(fakes.network.requests, std::vector<std::string>{check->address});
  EXPECT_FALSE(check->netConnectionPanel->activeSelf());
  EXPECT_FALSE(check->panelTimerRunning);
}

TEST_F(NetworkCheckTest, OfflineShowsThePanelForThreeSecondsAndASecondFailureRestartsThem) {
  fakes.network.reachable = false;
  check->CheckNetConnection();
  EXPECT_TRUE(check->netConnectionPanel->activeSelf());
  t.Step(2.0);
  // The second failure comes at 2.0 s. At 4.9 s the first failure's three seconds are long over
  // but the panel is still up; it goes by 5.05 s, three seconds after the second.
  check->CheckNetConnection();
  t.Step(2.9);
  EXPECT_TRUE(check->netConnectionPanel->activeSelf());
  t.Step(0.15);
  EXPECT_FALSE(check->netConnectionPanel->activeSelf());
  EXPECT_FALSE(check->isEnablePanelNetConnection);
  // Two failures leave a single false and true pair, so restarting the time does not set the flags
  // again.
  EXPECT_EQ(flags, (std::vector<std::string>{"Test=false", "Test=true"}));
}

TEST_F(NetworkCheckTest, AnErrorStatusIsOffline) {
  // The network is reachable here and does answer; the status alone makes the check fail.
  fakes.network.defaultResponse = {503, "busy", ""};
  check->CheckNetConnection();
  EXPECT_TRUE(check->netConnectionPanel->activeSelf());
}

TEST(ControllerInternet, APageStartIsAlwaysEightyCharactersAndFailuresAreEmpty) {
  const std::string shortPage = ControllerInternet::PageStart(200, "ok");
  EXPECT_EQ(shortPage.size(), 80u);
  EXPECT_EQ(shortPage.substr(0, 2), "ok");
  EXPECT_EQ(shortPage[2], '\0');
  EXPECT_EQ(ControllerInternet::PageStart(298, std::string(200, 'x')), std::string(80, 'x'));
  // An empty page with a good status still gives 80 characters, which keeps it distinct from a
  // failure's empty string.
  EXPECT_EQ(ControllerInternet::PageStart(200, "").size(), 80u);
  // 199 and 299 lie just outside the accepted range: 200 and 298 pass above, while 299 already
  // counts as a failure.
  for (int status : {0, 199, 299, 404, 500}) {
    EXPECT_TRUE(ControllerInternet::PageStart(status, "page").empty()) << status;
  }
}

}  // namespace
}  // namespace tinto
