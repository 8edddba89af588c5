// Tween: easing, ending on the target value, reuse of a running tween, the
// loop types and where position tweens write.
#include "platform/ui/tween.h"

#include <gtest/gtest.h>

#include "platform/testing/test_host.h"
#include "platform/ui/image.h"

namespace tinto {
namespace {

using Style = Tween::TweenStyle;
using Loop = Tween::LoopType;

// The expected values follow t cubed for ease in and 1 - (1 - t) cubed for ease out: at 0.25 the
// latter is 1 - 0.421875 = 0.578125.
TEST(Tween, EasingCurves) {
  struct Case {
    Style style;
    float t;
    float expected;
  } const cases[] = {
      {Style::Linear, 0.5f, 0.5f},  {Style::EaseIn, 0.5f, 0.125f}, {Style::EaseOut, 0.5f, 0.875f},
      {Style::EaseOut, 0.0f, 0.0f}, {Style::EaseIn, 1.0f, 1.0f},   {Style::EaseOut, 0.25f, 0.578125f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Tween::Ease(c.style, c.t), c.expected);
}

struct TweenTest : ::testing::Test {
  TestHost t;
  Node* n = nullptr;
  void SetUp() override { n = t.root()->CreateChild("n"); }
  float x() const { return n->rect.anchoredPosition.x; }
  // Durations are in milliseconds while TestHost::Frame takes seconds. With the rect offset on,
  // the tween's values go straight into anchoredPosition.x, which x() reads. Setting it after
  // creation is early enough, as a new tween writes nothing until a frame runs.
  Tween* SlideX(float from, float to, float ms, Style style = Style::Linear, Loop loop = Loop::None) {
    return Tween::PositionX(n, style, from, to, ms, false, loop)->SetUseRectOffset(true);
  }
};

TEST_F(TweenTest, AnEaseOutTweenIsAt87AndAHalfPercentHalfway) {
  n->rect.anchoredPosition.x = 42;
  SlideX(0, 100, 1000, Style::EaseOut);
  EXPECT_EQ(x(), 42);  // creating applies nothing
  t.Frames(1);         // the clock starts on the first frame
  EXPECT_FLOAT_EQ(x(), 0);
  t.Frame(0.5);
  EXPECT_NEAR(x(), 87.5f, 1e-3);
}

TEST_F(TweenTest, ANonLoopingTweenEndsOnItsTargetAndReportsOnce) {
  int calls = 0;
  Node* reported = nullptr;
  SlideX(0, 100, 300, Style::EaseIn)->SetFinishCallback([&](Node* o) {
    ++calls;
    reported = o;
  });
  t.Frames(1);
  t.Frame(0.29);
  EXPECT_LT(x(), 100);
  // 0.31 s in all overshoots the 300 ms, and the value still has to be exactly the target rather
  // than run past it.
  t.Frame(0.02);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported, n);
  EXPECT_EQ(Tween::GetTween(n, Tween::TweenType::PositionX), nullptr);
  t.Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(n->GetComponent<Tween>(), nullptr);
}

TEST_F(TweenTest, ASecondTweenOfTheSameTypeReusesTheRunningOne) {
  Tween* first = SlideX(0, 100, 1000);
  t.Frames(1);
  t.Frame(0.5);
  Tween* second = SlideX(200, 300, 1000);
  EXPECT_EQ(second, first);
  t.Frame(0.1);  // the new range at once, on the old clock
  // 0.5 + 0.1 s is 60 percent of the duration, and 200 + 0.6 * 100 = 260. A restarted clock would
  // leave x near the new start instead.
  EXPECT_NEAR(x(), 260, 0.5);
  t.Frame(0.4);  // and the old end time
  EXPECT_EQ(x(), 300);
  EXPECT_EQ(Tween::GetTween(n, Tween::TweenType::PositionX), nullptr);
  // Other types on the same node are separate tweens.
  Tween* scale = Tween::ScaleX(n, Style::Linear, 1, 2, 100);
  EXPECT_NE(Tween::GetTween(n, Tween::TweenType::ScaleX), nullptr);
  EXPECT_EQ(Tween::GetTween(n, Tween::TweenType::ScaleY), nullptr);
  EXPECT_EQ(scale->tweenType, Tween::TweenType::ScaleX);
}

TEST_F(TweenTest, AReverseTweenTurnsEveryDurationAndReportsEachTurn) {
  int turns = 0;
  SlideX(0, 100, 1000, Style::Linear, Loop::Reverse)->SetFinishCallback([&](Node*) { ++turns; });
  t.Frames(1);
  t.Frame(0.5);
  EXPECT_NEAR(x(), 50, 1e-3);
  t.Frame(0.5);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(turns, 1);
  t.Frame(0.25);
  // A quarter of the second leg is done, so 100 - 25 = 75.
  EXPECT_NEAR(x(), 75, 1e-3);  // on the way back
  t.Frame(0.75);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(turns, 2);
  t.Frame(0.5);
  EXPECT_NEAR(x(), 50, 1e-3);
  EXPECT_NE(n->GetComponent<Tween>(), nullptr);  // loops live on
}

TEST_F(TweenTest, AResetTweenJumpsBackToTheStart) {
  int cycles = 0;
  SlideX(0, 100, 200, Style::Linear, Loop::Reset)->SetFinishCallback([&](Node*) { ++cycles; });
  t.Frames(1);
  t.Frame(0.2);
  // Arriving at the end already shows the start value: the frame that completes a cycle writes 0,
  // not 100.
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(cycles, 1);
  t.Frame(0.1);
  EXPECT_NEAR(x(), 50, 1e-3);
}

TEST_F(TweenTest, PositionTweensWriteLocalRectOrWorldPosition) {
  Node* parent = n;
  parent->rect.anchoredPosition = {100, 0};  // pivot at canvas x 640, size 100 x 100
  struct Case {
    bool local;
    bool rectOffset;
    // The parent's pivot is at 640 and its lower-left corner, where the child is anchored, at 590.
    // Rect offset writes the 10 as it is; local counts from the pivot, 50 right of the corner,
    // giving 60; world gives 10 - 590 = -580.
    float anchored;  // the child's anchoredPosition.x afterwards
  } const cases[] = {{false, true, 10}, {true, false, 60}, {false, false, -580}};
  for (const Case& c : cases) {
    Node* child = parent->CreateChild("child");
    child->rect.anchorMin = child->rect.anchorMax = {0, 0};  // the parent's lower-left corner
    child->rect.anchoredPosition = {0, 7};
    // A duration of 0 puts the tween on its end value in the first frame.
    Tween::PositionX(child, Style::Linear, 0, 10, 0, c.local)->SetUseRectOffset(c.rectOffset);
    t.Frames(1);
    EXPECT_NEAR(child->rect.anchoredPosition.x, c.anchored, 1e-3) << c.local << c.rectOffset;
    EXPECT_EQ(child->rect.anchoredPosition.y, 7);  // the other coordinate stays
    child->Destroy();
  }
}

TEST_F(TweenTest, ScaleRotationAndColourTweens) {
  auto* image = n->AddComponent<Image>();
  Tween::Colour(image, Style::Linear, Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1), 1000);
  Tween::ScaleY(n, Style::Linear, 1, 3, 1000);
  Tween* turn = Tween::RotationZ(n, Style::Linear, 0, -90, 1000, Loop::Reset);
  EXPECT_EQ(Tween::GetTween(n, Tween::TweenType::RotateZ), turn);
  t.Frames(1);
  t.Frame(0.5);
  EXPECT_NEAR(n->localRotation, -45.0f, 1e-3);
  EXPECT_NEAR(n->worldRotation(), -45.0f, 1e-3);
  EXPECT_NEAR(image->color.r, 0.5f, 1e-4);
  EXPECT_NEAR(image->color.g, 0.25f, 1e-4);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(n->localScale.y, 2.0f, 1e-4);
  EXPECT_EQ(n->localScale.x, 1.0f);

  // With its graphic removed, the tween colors the node's remaining one.
  auto* other = n->AddComponent<Image>();
  image->Destroy();
  // Together with the half second above, the two steps reach the full 1000 ms, so the remaining
  // image must hold the exact end color. Only half the way was covered while the first image
  // existed, so the tween has to switch in mid-run.
  t.Frame(0.25);
  t.Frame(0.25);
  EXPECT_EQ(other->color, Color(1, 0.5f, 0, 1));
}

}  // namespace
}  // namespace tinto
