// ScrollView: a fling slows down by the deceleration rate, clamped lists stop
// at their ends, elastic ones spring back, and the normalized position.
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/test_host.h"
#include "platform/ui/image.h"

namespace tinto {
namespace {

// A 600 x 600 view at the canvas center over a 600 x 3000 list hung from its top.
struct ScrollFixture : ::testing::Test {
  TestHost t;
  ScrollView* scroll = nullptr;
  Node* content = nullptr;
  static constexpr float kHidden = 2400.0f;  // content height - view height

  void SetUp() override {
    Node* view = t.root()->CreateChild("view");
    view->rect.sizeDelta = {600, 600};
    view->rect.anchorMin = view->rect.anchorMax = {0, 0};
    view->rect.anchoredPosition = {540, 960};
    view->AddComponent<Image>();
    scroll = view->AddComponent<ScrollView>();
    scroll->horizontal = false;
    content = view->CreateChild("content");
    content->rect.anchorMin = content->rect.anchorMax = content->rect.pivot = {0.5f, 1};
    content->rect.sizeDelta = {600, 3000};
    scroll->content = content;
    t.Frames(1);
  }
  float y() const { return content->rect.anchoredPosition.y; }
  // A quick upward swipe released while still moving.
  void Fling(float distance) {
    t.Drag({540, 800}, {540, 800 + distance}, 0.1);
  }
};

TEST_F(ScrollFixture, AFlingDeceleratesByTheRatePerSecond) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  Fling(300);
  const float v0 = scroll->velocity.y;
  ASSERT_GT(v0, 500.0f);
  float last = y();
  float lastStep = 1e9f;
  for (int i = 0; i < 60; ++i) {
    t.Frames(1);
    const float step = y() - last;
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, lastStep);  // always slowing
    last = y();
    lastStep = step;
  }
  EXPECT_NEAR(scroll->velocity.y / v0, 0.135f, 0.01f);
  t.Step(10);
  EXPECT_EQ(scroll->velocity.y, 0.0f);
  EXPECT_EQ(scroll->velocity.x, 0.0f);
}

// The glide ends as on a phone: a finger that rested before letting go
// throws nothing, and a speed below stopSpeed is no speed.
TEST_F(ScrollFixture, ARestedFingerThrowsNothingAndTheGlideEndsAtTheStopSpeed) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  t.Press({540, 800});
  for (int i = 1; i <= 6; ++i) t.Move({540, 800.0f + 50.0f * float(i)});
  t.Frames(4);
  t.Release({540, 1100});
  EXPECT_EQ(scroll->velocity.y, 0.0f);
  const float held = y();
  t.Frames(30);
  EXPECT_EQ(y(), held);

  scroll->stopSpeed = 200.0f;
  Fling(300);
  float slowest = scroll->velocity.y;
  ASSERT_GT(slowest, 500.0f);
  int frames = 0;
  while (scroll->velocity.y != 0.0f && frames < 600) {
    slowest = scroll->velocity.y;
    t.Frames(1);
    ++frames;
  }
  EXPECT_GE(slowest, 200.0f);
  EXPECT_LT(frames, 120) << "the glide should end once slower than the stop speed";
  const float stopped = y();
  t.Frames(30);
  EXPECT_EQ(y(), stopped);
}

TEST_F(ScrollFixture, ClampedMovementStopsExactlyAtTheEnd) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  content->rect.anchoredPosition.y = kHidden - 100;
  t.Frames(1);
  Fling(400);
  for (int i = 0; i < 120; ++i) {
    EXPECT_LE(y(), kHidden + 1e-3f);
    t.Frames(1);
  }
  EXPECT_NEAR(y(), kHidden, 1e-3f);
  EXPECT_EQ(scroll->velocity.y, 0.0f);
  // Dragging past the start is held at the start.
  content->rect.anchoredPosition.y = 100;
  t.Drag({540, 800}, {540, 200}, 0.2);
  t.Step(2);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollFixture, ElasticMovementStretchesAndSpringsBack) {
  ASSERT_EQ(scroll->movementType, ScrollView::MovementType::Elastic);
  t.Press({540, 900});
  t.Move({540, 700});
  t.Move({540, 500});
  // Pulled 400 past the start, the list follows by less than the finger.
  EXPECT_LT(y(), 0.0f);
  EXPECT_GT(y(), -400.0f);
  t.Release({540, 500});
  t.Step(1.0);
  EXPECT_NEAR(y(), 0.0f, 0.5f);
  t.Step(1.0);
  EXPECT_NEAR(y(), 0.0f, 0.01f);
  EXPECT_EQ(scroll->velocity.y, 0.0f);
}

TEST_F(ScrollFixture, NormalizedPositionAndChangeNotices) {
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1.0f);
  std::vector<float> notices;
  scroll->onValueChanged.AddListener([&](Vec2 p) { notices.push_back(p.y); });
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(y(), kHidden, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(y(), kHidden * 0.75f, 1e-3f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-5f);
  t.Frames(1);
  t.Frames(1);
  ASSERT_EQ(notices.size(), 1u);  // once per change, not once per frame
  EXPECT_NEAR(notices[0], 0.25f, 1e-5f);
}

TEST_F(ScrollFixture, ContentSmallerThanTheViewStaysAtItsPivot) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  content->rect.sizeDelta = {600, 200};
  t.Drag({540, 800}, {540, 1000}, 0.2);
  t.Step(1);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollFixture, TheWheelMovesTheListAndRespectsTheEnd) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  t.Scroll({540, 960}, {0, 120});
  EXPECT_NEAR(y(), 120.0f, 1e-3f);
  t.Scroll({540, 960}, {0, -500});
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  t.Scroll({2000, 2000}, {0, 120});  // not over the view
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(ScrollFixture, ATouchStopsAFling) {
  scroll->movementType = ScrollView::MovementType::Clamped;
  Fling(300);
  t.Frames(3);
  ASSERT_GT(scroll->velocity.y, 0.0f);
  t.Press({540, 900});
  const float held = y();
  t.Frames(10);
  EXPECT_EQ(y(), held);
  t.Release({540, 900});
}

TEST_F(ScrollFixture, ASidewaysRowHandsVerticalDragsToTheList) {
  scroll->movementType = ScrollView::MovementType::Unrestricted;
  Node* row = content->CreateChild("row");
  row->rect.anchorMin = row->rect.anchorMax = {0.5f, 1};
  row->rect.pivot = {0.5f, 1};
  row->rect.sizeDelta = {600, 300};  // the top 300 units of the view
  row->AddComponent<Image>();
  auto* rowScroll = row->AddComponent<ScrollView>();
  rowScroll->vertical = false;
  rowScroll->movementType = ScrollView::MovementType::Unrestricted;
  Node* strip = row->CreateChild("strip");
  strip->rect.sizeDelta = {2000, 300};
  rowScroll->content = strip;
  scroll->inertia = rowScroll->inertia = false;
  t.Frames(1);

  t.Drag({540, 1150}, {540, 1250}, 0.1);  // mostly up
  EXPECT_NEAR(y(), 100, 1e-3);
  EXPECT_EQ(strip->rect.anchoredPosition.x, 0);

  const float listY = y();
  t.Drag({540, 1150 + listY}, {440, 1160 + listY}, 0.1);  // mostly sideways
  EXPECT_NEAR(strip->rect.anchoredPosition.x, -100, 1e-3);
  EXPECT_EQ(y(), listY);
}

// The wheel over the row: turned as a wheel turns, it scrolls the list; a
// sideways wheel (a tilt, a touchpad) scrolls the row. A row in no list
// keeps taking the wheel as its own.
TEST_F(ScrollFixture, TheWheelOverASidewaysRowScrollsTheListAroundIt) {
  scroll->movementType = ScrollView::MovementType::Unrestricted;
  Node* row = content->CreateChild("row");
  row->rect.anchorMin = row->rect.anchorMax = {0.5f, 1};
  row->rect.pivot = {0.5f, 1};
  row->rect.sizeDelta = {600, 300};
  row->AddComponent<Image>();
  auto* rowScroll = row->AddComponent<ScrollView>();
  rowScroll->vertical = false;
  rowScroll->movementType = ScrollView::MovementType::Unrestricted;
  Node* strip = row->CreateChild("strip");
  strip->rect.sizeDelta = {2000, 300};
  rowScroll->content = strip;
  t.Frames(1);

  t.Scroll({540, 1150}, {0, 120});
  EXPECT_NEAR(y(), 120, 1e-3);
  EXPECT_EQ(strip->rect.anchoredPosition.x, 0);
  t.Scroll({540, 1150 + 120}, {-120, 10});
  EXPECT_NEAR(strip->rect.anchoredPosition.x, -120, 1e-3);
  EXPECT_NEAR(y(), 120, 1e-3);

  scroll->SetEnabled(false);
  t.Scroll({540, 1150 + 120}, {0, 120});
  EXPECT_NEAR(strip->rect.anchoredPosition.x, 0, 1e-3);
}

}  // namespace
}  // namespace tinto
