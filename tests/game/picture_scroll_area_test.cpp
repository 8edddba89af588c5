// PictureScrollArea driven through TestHost's gestures and the real input
// routing: taps, long-press drags, pans against the edges, pinches, the
// animated zoom, pausing and disabling.
#include "game/picture_scroll_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/node.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

using State = PictureScrollArea::State;

constexpr Vec2 kAreaSize{1000.0f, 1400.0f};
// Twice the area at zoom 1, so at zoom 1 the content can move 500 sideways
// and 700 up or down before an edge reaches the area's edge.
constexpr Vec2 kContentSize{2000.0f, 2800.0f};
constexpr float kTolerance = 0.01f;

struct Recorder {
  std::vector<Vec2> clicks, zooms, moves, dragStarts, dragged;
  int dragEnds = 0;

  void Attach(PictureScrollArea& area) {
    area.OnClick = [this](Vec2 p) { clicks.push_back(p); };
    area.OnZoom = [this](Vec2 s) { zooms.push_back(s); };
    area.OnMove = [this](Vec2 p) { moves.push_back(p); };
    area.OnDragStart = [this](Vec2 p) { dragStarts.push_back(p); };
    area.OnDragged = [this](Vec2 p) { dragged.push_back(p); };
    area.OnDragEnd = [this] { ++dragEnds; };
  }
};

class PictureScrollAreaTest : public ::testing::Test {
 protected:
  PictureScrollAreaTest() {
    Node* areaNode = t.root()->CreateChild("picture_scroll_area");
    areaNode->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, kAreaSize);
    content = areaNode->CreateChild("content");
    content->rect.Place({0.5f, 0.5f}, {0.0f, 0.0f}, kContentSize);
    area = areaNode->AddComponent<PictureScrollArea>();
    area->content = content;
    area->minZoom = 0.5f;
    area->maxZoom = 2.0f;
    events.Attach(*area);
    t.Frames(1);
    center = TestHost::CenterOf(areaNode);
  }

  Vec2 Offset() const { return content->rect.anchoredPosition; }
  void ExpectNear(Vec2 actual, Vec2 expected) const {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
  }

  TestHost t;
  PictureScrollArea* area = nullptr;
  Node* content = nullptr;
  Recorder events;
  Vec2 center;
};

// ---- taps and pans

TEST_F(PictureScrollAreaTest, QuickTapClicksOnceWhereTheFingerLifts) {
  const Vec2 press = center + Vec2{30.0f, -20.0f};
  const Vec2 lift = press + Vec2{4.0f, 3.0f};  // inside the drag threshold
  t.Press(press);
  t.Frames(1);
  t.Move(lift);
  t.Release(lift);
  t.Frames(1);

  ASSERT_EQ(events.clicks.size(), 1u);
  ExpectNear(events.clicks[0], lift);
  EXPECT_EQ(area->state(), State::None);
  EXPECT_TRUE(area->pointers().empty());
  EXPECT_TRUE(events.dragStarts.empty());
  ExpectNear(Offset(), {0.0f, 0.0f});
}

TEST_F(PictureScrollAreaTest, PanFollowsTheFingerFromThePressPointAndNeverClicks) {
  t.Drag(center, center + Vec2{120.0f, -80.0f});
  t.Frames(1);

  EXPECT_TRUE(events.clicks.empty());
  // The content keeps the point that was gripped under the finger, so the
  // distance covered before the drag threshold was passed is not lost.
  ExpectNear(Offset(), {120.0f, -80.0f});
  ASSERT_FALSE(events.moves.empty());
  ExpectNear(events.moves.back(), content->localPosition().xy());
  EXPECT_EQ(area->state(), State::None);
}

TEST_F(PictureScrollAreaTest, PanStopsAtEveryEdgeAndLetsGoAtOnce) {
  struct Case {
    const char* name;
    Vec2 direction;
    Vec2 limit;  // the offset at which an edge of the content meets the area's
  };
  const Case cases[] = {
      {"right", {1.0f, 0.0f}, {500.0f, 0.0f}},
      {"left", {-1.0f, 0.0f}, {-500.0f, 0.0f}},
      {"up", {0.0f, 1.0f}, {0.0f, 700.0f}},
      {"down", {0.0f, -1.0f}, {0.0f, -700.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area->ResetObj();
    t.Press(center);
    t.Frames(1);
    t.Move(center + c.direction * 300.0f);
    t.Move(center + c.direction * 1100.0f);  // well past the edge
    t.Frames(1);
    ExpectNear(Offset(), c.limit);
    // Coming back moves the content straight away: the clamp refreshed the
    // grip instead of keeping the finger's overshoot.
    t.Move(center + c.direction * 1000.0f);
    t.Frames(1);
    ExpectNear(Offset(), c.limit - c.direction * 100.0f);
    t.Release(center + c.direction * 1000.0f);
    t.Frames(1);
  }
  EXPECT_TRUE(events.clicks.empty());
}

// ---- long press

TEST_F(PictureScrollAreaTest, HeldPressBecomesADragThatReportsEveryTickUntilTheFingerMoves) {
  const Vec2 at = center + Vec2{-40.0f, 60.0f};
  t.Press(at);
  t.Step(0.98);
  EXPECT_TRUE(events.dragStarts.empty());
  // Held for exactly delayTillDrag.
  t.Step(0.02);
  ASSERT_EQ(events.dragStarts.size(), 1u);
  ExpectNear(events.dragStarts[0], at);
  EXPECT_EQ(area->state(), State::Drag);

  // A resting finger is reported once per fixed tick, at its own position.
  const size_t before = events.dragged.size();
  const uint64_t ticksBefore = t.host.fixedTickCount();
  t.Step(0.1);
  const size_t perTick = events.dragged.size() - before;
  EXPECT_EQ(perTick, t.host.fixedTickCount() - ticksBefore);
  EXPECT_GE(perTick, 4u);
  ExpectNear(events.dragged.back(), at);

  // Once it moves, only its drag events are reported, and nothing pans.
  const Vec2 moved = at + Vec2{200.0f, 0.0f};
  t.Move(moved);
  t.Frames(1);
  const size_t afterMove = events.dragged.size();
  ExpectNear(events.dragged.back(), moved);
  t.Step(0.2);
  EXPECT_EQ(events.dragged.size(), afterMove);
  ExpectNear(Offset(), {0.0f, 0.0f});

  t.Release(moved);
  t.Frames(1);
  EXPECT_EQ(events.dragEnds, 1);
  EXPECT_TRUE(events.clicks.empty());
  EXPECT_EQ(area->state(), State::None);
}

TEST_F(PictureScrollAreaTest, ZeroDelayTurnsLongPressesIntoClicks) {
  area->delayTillDrag = 0.0f;
  t.LongPress(center, 2.0);
  t.Frames(1);
  EXPECT_TRUE(events.dragStarts.empty());
  EXPECT_EQ(events.clicks.size(), 1u);
}

// ---- pinch

TEST_F(PictureScrollAreaTest, PinchZoomStaysWithinTheZoomRange) {
  struct Case {
    const char* name;
    float from, to;
    float expectedZoom;
  };
  // zoomScale 0.001: 1000 units more between the fingers add 1 to the zoom.
  const Case cases[] = {
      {"spread within range", 200.0f, 700.0f, 1.5f},
      {"spread past maxZoom", 100.0f, 1900.0f, 2.0f},
      {"squeeze past minZoom", 900.0f, 100.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area->ResetObj();
    events.zooms.clear();
    t.Pinch(center, c.from, c.to);
    t.Frames(1);
    EXPECT_NEAR(area->CurrentZoom(), c.expectedZoom, 1e-4f);
    EXPECT_FLOAT_EQ(content->localScale.y, content->localScale.x);
    ASSERT_FALSE(events.zooms.empty());
    for (Vec2 zoom : events.zooms) {
      EXPECT_GE(zoom.x, area->minZoom - 1e-6f);
      EXPECT_LE(zoom.x, area->maxZoom + 1e-6f);
    }
  }
  EXPECT_TRUE(events.clicks.empty());
}

TEST_F(PictureScrollAreaTest, PinchKeepsTheContentPointBetweenTheFingersInPlace) {
  const Vec2 mid = center + Vec2{150.0f, -90.0f};
  const Vec2 gripped = content->rect.ScreenToLocal(mid);
  t.Pinch(mid, 200.0f, 500.0f);
  t.Frames(1);
  ASSERT_NEAR(area->CurrentZoom(), 1.3f, 1e-4f);
  const Vec2 nowUnder = content->rect.ScreenToLocal(mid);
  EXPECT_NEAR(nowUnder.x, gripped.x, kTolerance);
  EXPECT_NEAR(nowUnder.y, gripped.y, kTolerance);
}

TEST_F(PictureScrollAreaTest, LiftingOnePinchFingerPansWithTheOtherWithoutAJump) {
  t.Press(center - Vec2{100.0f, 0.0f}, 0);
  t.Press(center + Vec2{100.0f, 0.0f}, 1);
  t.Frames(1);
  EXPECT_EQ(area->state(), State::Pinch);
  t.Move(center - Vec2{200.0f, 0.0f}, 0);
  t.Move(center + Vec2{200.0f, 0.0f}, 1);
  t.Frames(1);
  EXPECT_GT(area->CurrentZoom(), 1.1f);

  // A third finger takes no part.
  const Vec2 zoomBefore = content->localScale.xy();
  const Vec2 offsetBefore = Offset();
  t.Press(center + Vec2{0.0f, 300.0f}, 2);
  t.Frames(1);
  t.Move(center + Vec2{0.0f, 500.0f}, 2);
  t.Frames(1);
  EXPECT_EQ(area->pointers().size(), 2u);
  ExpectNear(content->localScale.xy(), zoomBefore);
  ExpectNear(Offset(), offsetBefore);
  t.Release(center + Vec2{0.0f, 500.0f}, 2);
  t.Frames(1);
  EXPECT_EQ(area->state(), State::Pinch);

  t.Release(center + Vec2{200.0f, 0.0f}, 1);
  t.Frames(1);
  EXPECT_EQ(area->state(), State::Move);
  const Vec2 resting = Offset();
  t.Move(center - Vec2{170.0f, 20.0f}, 0);
  t.Frames(1);
  ExpectNear(Offset(), resting + Vec2{30.0f, -20.0f});

  t.Release(center - Vec2{170.0f, 20.0f}, 0);
  t.Frames(1);
  EXPECT_EQ(area->state(), State::None);
  EXPECT_TRUE(events.clicks.empty());
}

// ---- animated zoom

TEST_F(PictureScrollAreaTest, ZoomInEasesToMaxZoomWithThePointCenteredAndIgnoresASecondRequest) {
  const Vec2 cell{200.0f, 300.0f};
  area->ZoomInOnPosition(cell);
  EXPECT_TRUE(area->zoomingInOnPosition());
  t.Step(0.2);
  // Halfway through, the ease-out curve has covered 87.5 % of the way.
  EXPECT_NEAR(area->CurrentZoom(), 1.0f + 0.875f, 0.03f);
  area->ZoomInOnPosition({-500.0f, -500.0f});
  area->ZoomOutPosition({0.0f, 0.0f});
  t.Step(0.25);

  EXPECT_FALSE(area->zoomingInOnPosition());
  EXPECT_FLOAT_EQ(area->CurrentZoom(), 2.0f);
  ExpectNear(Offset(), -cell * 2.0f);
  ExpectNear(content->rect.LocalToWorld(cell), center);
  ASSERT_GE(events.zooms.size(), 10u);
  ExpectNear(events.zooms.back(), {2.0f, 2.0f});
}

// Whoever waits for "fully zoomed in" compares with maxZoom itself, so both
// ways in must land on it exactly, not a float step beside it. From 0.1881
// a blend toward 2.7 at its last step gives 2.6999998.
TEST_F(PictureScrollAreaTest, PinchAndAnimatedZoomEndOnExactlyMaxZoom) {
  area->minZoom = 0.1f;
  area->maxZoom = 2.7f;
  area->SetCurrentZoom(0.18809998f);
  area->ZoomInOnPosition({0.0f, 0.0f});
  t.Step(1.0);
  EXPECT_FALSE(area->zoomingInOnPosition());
  EXPECT_EQ(area->CurrentZoom(), 2.7f);
  EXPECT_EQ(content->localScale.x, 2.7f);

  area->SetCurrentZoom(1.0f);
  t.Pinch(center, 100.0f, 1900.0f);
  t.Frames(1);
  EXPECT_EQ(content->localScale.x, 2.7f);
}

TEST_F(PictureScrollAreaTest, AnimatedZoomIsClampedOnEveryFrame) {
  // At minZoom the content is exactly the area's size, so it must end centered
  // whatever point was asked for, and never show a gap on the way.
  area->ZoomOutPosition({900.0f, -1300.0f});
  for (int frame = 0; frame < 30; ++frame) {
    t.Frames(1);
    const float zoom = area->CurrentZoom();
    EXPECT_LE(std::abs(Offset().x), (kContentSize.x * zoom - kAreaSize.x) / 2.0f + kTolerance);
    EXPECT_LE(std::abs(Offset().y), (kContentSize.y * zoom - kAreaSize.y) / 2.0f + kTolerance);
  }
  EXPECT_FALSE(area->zoomingInOnPosition());
  EXPECT_FLOAT_EQ(area->CurrentZoom(), 0.5f);
  ExpectNear(Offset(), {0.0f, 0.0f});
}

TEST_F(PictureScrollAreaTest, ContentSmallerThanTheAreaStaysCentered) {
  area->minZoom = 0.25f;
  t.Pinch(center + Vec2{0.0f, 300.0f}, 900.0f, 100.0f);
  t.Frames(1);
  ASSERT_NEAR(area->CurrentZoom(), 0.25f, 1e-4f);
  ExpectNear(Offset(), {0.0f, 0.0f});
  t.Drag(center, center + Vec2{150.0f, 150.0f});
  t.Frames(1);
  ExpectNear(Offset(), {0.0f, 0.0f});
}

TEST_F(PictureScrollAreaTest, ResetObjStopsARunningZoom) {
  area->ZoomInOnPosition({100.0f, 100.0f});
  t.Step(0.1);
  area->ResetObj();
  t.Step(0.5);
  EXPECT_FALSE(area->zoomingInOnPosition());
  EXPECT_FLOAT_EQ(area->CurrentZoom(), 1.0f);
  ExpectNear(Offset(), {0.0f, 0.0f});
}

TEST_F(PictureScrollAreaTest, AFingerLeftOverFromAnAbandonedGestureCannotClick) {
  t.Press(center, 0);
  t.Frames(1);
  area->ZoomInOnPosition({0.0f, 0.0f});
  EXPECT_EQ(area->state(), State::None);
  t.Step(0.5);

  const Vec2 tap = center + Vec2{50.0f, 50.0f};
  t.Press(tap, 1);
  t.Frames(1);
  t.Release(center, 0);
  t.Frames(1);
  EXPECT_TRUE(events.clicks.empty());
  t.Release(tap, 1);
  t.Frames(1);
  ASSERT_EQ(events.clicks.size(), 1u);
  ExpectNear(events.clicks[0], tap);
}

// ---- pause and disable

TEST_F(PictureScrollAreaTest, PauseEndsTheGestureAsIfTheFingersWereLifted) {
  // A pending tap is reported; a pinch just ends.
  t.Press(center);
  t.Frames(1);
  t.host.SetPaused(true);
  EXPECT_EQ(events.clicks.size(), 1u);
  EXPECT_EQ(area->state(), State::None);
  t.host.SetPaused(false);
  t.Release(center);
  t.Frames(1);
  EXPECT_EQ(events.clicks.size(), 1u);

  t.Press(center - Vec2{100.0f, 0.0f}, 0);
  t.Press(center + Vec2{100.0f, 0.0f}, 1);
  t.Frames(1);
  t.Move(center + Vec2{250.0f, 0.0f}, 1);
  t.Frames(1);
  ASSERT_EQ(area->state(), State::Pinch);
  t.host.SetPaused(true);
  EXPECT_TRUE(area->pointers().empty());
  EXPECT_EQ(area->state(), State::None);
  EXPECT_EQ(events.clicks.size(), 1u);
}

TEST_F(PictureScrollAreaTest, DisabledAreaIgnoresGesturesAndZoomRequests) {
  area->SetEnabled(false);
  t.Tap(center);
  t.Drag(center, center + Vec2{200.0f, 0.0f});
  t.Pinch(center, 200.0f, 800.0f);
  t.LongPress(center, 1.5);
  area->ZoomInOnPosition({100.0f, 0.0f});
  t.Step(0.5);

  EXPECT_TRUE(events.clicks.empty());
  EXPECT_TRUE(events.moves.empty());
  EXPECT_TRUE(events.zooms.empty());
  EXPECT_TRUE(events.dragStarts.empty());
  EXPECT_FLOAT_EQ(area->CurrentZoom(), 1.0f);
  ExpectNear(Offset(), {0.0f, 0.0f});
}

TEST_F(PictureScrollAreaTest, DisablingDuringADragEndsItOnce) {
  t.Press(center);
  t.Step(1.1);
  ASSERT_EQ(area->state(), State::Drag);
  area->SetEnabled(false);
  EXPECT_EQ(events.dragEnds, 1);
  EXPECT_EQ(area->state(), State::None);
  t.Release(center);
  t.Frames(1);
  area->SetEnabled(true);
  t.Tap(center);
  EXPECT_EQ(events.dragEnds, 1);
  EXPECT_EQ(events.clicks.size(), 1u);
}

TEST_F(PictureScrollAreaTest, DestroyingTheAreaMidDragTellsNoListener) {
  t.Press(center);
  t.Step(1.1);
  ASSERT_EQ(area->state(), State::Drag);
  area->node()->Destroy();
  t.Frames(1);
  EXPECT_EQ(events.dragEnds, 0);
}

TEST_F(PictureScrollAreaTest, ACopyMovesItsOwnContentAndHasNoFingersYet) {
  t.Press(center);
  ASSERT_EQ(area->state(), State::Click);
  Node* copy = Instantiate(area->node(), t.root());
  auto* copied = copy->GetComponent<PictureScrollArea>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->content, copy->Find("content"));
  EXPECT_EQ(copied->state(), State::None);
  EXPECT_TRUE(copied->pointers().empty());
}

}  // namespace
}  // namespace tinto
