// The desktop loop's pace: the display's rate while something changes, a
// few looks a second once the screen has been still, and back at once.
#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace tinto {
namespace {

TEST(FramePacer, KeepsTheDisplayRateUntilTheScreenIsStillThenWaitsForInput) {
  FramePacer pacer(144);
  EXPECT_DOUBLE_EQ(pacer.framePeriod(), 1.0 / 144.0);
  FramePacer::Wait wait = pacer.NextWait();
  EXPECT_DOUBLE_EQ(wait.seconds, 1.0 / 144.0);
  EXPECT_FALSE(wait.endsOnInput);

  // Frames that draw nothing keep the rate for a while, then the loop idles.
  for (int i = 0; i < FramePacer::kStillFrames - 1; ++i) pacer.FrameDone(false, false, false);
  EXPECT_FALSE(pacer.still());
  EXPECT_DOUBLE_EQ(pacer.NextWait().seconds, 1.0 / 144.0);
  pacer.FrameDone(false, false, false);
  ASSERT_TRUE(pacer.still());
  wait = pacer.NextWait();
  EXPECT_DOUBLE_EQ(wait.seconds, FramePacer::kStillSeconds);
  EXPECT_TRUE(wait.endsOnInput);

  // Input, or a frame that draws (a timer's animation), brings the rate back.
  pacer.FrameDone(false, true, false);
  EXPECT_FALSE(pacer.still());
  for (int i = 0; i < FramePacer::kStillFrames; ++i) pacer.FrameDone(false, false, false);
  ASSERT_TRUE(pacer.still());
  pacer.FrameDone(true, false, false);
  EXPECT_FALSE(pacer.still());
  EXPECT_DOUBLE_EQ(pacer.NextWait().seconds, 1.0 / 144.0);
}

TEST(FramePacer, AFramePacedByVsyncWaitsNoMoreAndOddRatesFallBackTo60) {
  FramePacer pacer(60);
  pacer.FrameDone(true, false, /*presentWaited=*/true);
  EXPECT_DOUBLE_EQ(pacer.NextWait().seconds, 0.0);
  // A frame that presented nothing did not wait for the display.
  pacer.FrameDone(false, false, true);
  EXPECT_DOUBLE_EQ(pacer.NextWait().seconds, 1.0 / 60.0);

  for (int hz : {0, 1, 1000, -5}) {
    EXPECT_DOUBLE_EQ(FramePacer(hz).framePeriod(), 1.0 / 60.0) << hz;
  }
}

}  // namespace
}  // namespace tinto
