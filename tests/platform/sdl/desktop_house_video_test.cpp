// The desktop's house video: ready after its load, shown in a world of its
// own, closable only after five seconds, and every answer from the queue.
#include <gtest/gtest.h>

#include <vector>

#include "platform/loop/host.h"
#include "platform/scene/node.h"
#include "platform/sdl/desktop_house_video.h"

namespace tinto {
namespace {

// Drives the desktop's rewarded video through load, show and close without real time passing. Two
// clocks are in play: loading follows the ManualClock, while the playing time follows the steps
// given to RunFrame. Callbacks wait in the reply queue, so a test must call Drain before it looks
// at shown or closed.
class HouseVideoTest : public ::testing::Test {
 protected:
  HouseVideoTest() : video(replies, clock) { video.Initialize("key"); }

  RewardedVideoCallbacks Record() {
    return {[this] { ++shown; }, [this](RewardedVideoOutcome o) { closed.push_back(o); }};
  }
  void Play(double seconds) {
    // Adding up 0.1 is inexact and may run one frame extra, so the tests stay clear of the
    // five-second mark, at 4.8 and then about 5.1.
    for (double t = 0.0; t < seconds; t += 0.1) video.RunFrame(0.1);
  }

  // The clock and the queue come before video because members are built in declaration order and
  // its constructor receives both.
  ManualClock clock;
  DesktopReplyQueue replies;
  DesktopHouseVideo video;
  int shown = 0;
  std::vector<RewardedVideoOutcome> closed;
};

TEST_F(HouseVideoTest, IsReadyAfterAShortLoad) {
  EXPECT_FALSE(video.IsReady());
  video.Load();
  clock.Advance(DesktopHouseVideo::kLoadSeconds / 2);
  EXPECT_FALSE(video.IsReady());
  clock.Advance(DesktopHouseVideo::kLoadSeconds);
  EXPECT_TRUE(video.IsReady());
}

TEST_F(HouseVideoTest, ShowingWithoutAReadyVideoFails) {
  video.Show(Record());
  // The failure too is only queued, so closed stays empty until Drain.
  EXPECT_FALSE(video.showing());
  EXPECT_TRUE(closed.empty());
  replies.Drain();
  EXPECT_EQ(closed, std::vector<RewardedVideoOutcome>{RewardedVideoOutcome::Failed});
}

TEST_F(HouseVideoTest, PlaysInItsOwnWorldAndClosesOnlyAfterFiveSeconds) {
  int built = 0;
  video.buildReel = [&](Host& h) {
    ++built;
    h.root()->CreateChild("reel");
  };
  video.Load();
  clock.Advance(1.0);
  video.Show(Record());
  ASSERT_TRUE(video.showing());
  EXPECT_EQ(built, 1);
  EXPECT_NE(video.videoHost()->root()->Find("reel"), nullptr);
  // Showing uses up the loaded video.
  EXPECT_FALSE(video.IsReady());
  EXPECT_EQ(shown, 0);
  replies.Drain();
  EXPECT_EQ(shown, 1);

  Play(4.8);
  Node* close = video.videoHost()->root()->Find("close");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeSelf());
  Play(0.3);
  EXPECT_TRUE(close->activeSelf());

  // A tap on the close control ends the video at the end of its frame.
  const Vec2 center = close->rect.WorldRect().center();
  video.videoHost()->PointerDown(0, center);
  // Press and release get a frame each, so the host sees a whole tap.
  video.RunFrame(0.1);
  video.videoHost()->PointerUp(0, center);
  video.RunFrame(0.1);
  EXPECT_FALSE(video.showing());
  replies.Drain();
  EXPECT_EQ(closed, std::vector<RewardedVideoOutcome>{RewardedVideoOutcome::Finished});
}

TEST_F(HouseVideoTest, ClosedEarlyIsSkipped) {
  video.Load();
  clock.Advance(1.0);
  video.Show(Record());
  Play(2.0);
  video.Close();
  replies.Drain();
  EXPECT_EQ(closed, std::vector<RewardedVideoOutcome>{RewardedVideoOutcome::Skipped});
  // The next one needs a load of its own.
  EXPECT_FALSE(video.IsReady());
}

TEST_F(HouseVideoTest, TheNextVideoLoadsWhileOneShowsAndIsReadyOnceItCloses) {
  video.Load();
  clock.Advance(1.0);
  video.Show(Record());
  video.Load();
  clock.Advance(1.0);
  // The second load has had its time, but a video on screen keeps IsReady false. Closing is enough
  // to turn it true, with no more waiting.
  EXPECT_FALSE(video.IsReady());
  video.Close();
  EXPECT_TRUE(video.IsReady());
}

}  // namespace
}  // namespace tinto
