// TestHost: its frames advance the manual clock, and its gestures arrive as
// real pointer events with the promised timing and geometry.
#include "platform/testing/test_host.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/scene/node.h"

namespace tinto {
namespace {

// Remembers the first and last position of every pointer and when it went up.
struct Tracker : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler {
  TINTO_COMPONENT(Tracker)
  std::map<int, Vec2> first, last;
  std::map<int, double> upTime;
  void OnPointerDown(const PointerEvent& e) override { first[e.pointerId] = last[e.pointerId] = e.position; }
  void OnDrag(const PointerEvent& e) override { last[e.pointerId] = e.position; }
  void OnPointerUp(const PointerEvent& e) override {
    last[e.pointerId] = e.position;
    upTime[e.pointerId] = Time::time() - e.pressTime;
  }
};

TEST(TestHost, FramesAndStepsAdvanceTheClock) {
  TestHost t(1'000'000.0);
  t.Frames(3);
  EXPECT_EQ(t.host.frameCount(), 3u);
  EXPECT_NEAR(t.clock.UtcMilliseconds(), 1'000'050.0, 1e-6);
  t.Step(0.1);  // six whole frames
  EXPECT_EQ(t.host.frameCount(), 9u);
  t.Step(0.025);  // one frame and a shorter one
  EXPECT_EQ(t.host.frameCount(), 11u);
  EXPECT_NEAR(t.host.time(), 0.175, 1e-9);
}

TEST(TestHost, GesturesGoThroughTheInputRouting) {
  TestHost t;
  Node* area = t.root()->CreateChild("area");
  area->rect.Stretch();
  auto* tracker = area->AddComponent<Tracker>();

  t.LongPress({300, 300}, 1.0);
  EXPECT_NEAR(tracker->upTime[0], 1.0 + t.frameSeconds, 1e-6);

  t.Pinch({540, 960}, 200, 600, 0.2);
  EXPECT_EQ(tracker->first[0], (Vec2{440, 960}));
  EXPECT_EQ(tracker->first[1], (Vec2{640, 960}));
  EXPECT_EQ(tracker->last[0], (Vec2{240, 960}));
  EXPECT_EQ(tracker->last[1], (Vec2{840, 960}));

  t.Drag({100, 100}, {100, 700}, 0.1, 3);
  EXPECT_EQ(tracker->last[3], (Vec2{100, 700}));
  EXPECT_TRUE(t.host.touches().empty());
}

}  // namespace
}  // namespace tinto
