// Routines: when each wait ends, nesting, and every way a routine stops.
#include "platform/scene/routine.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// Counts how many of its locals are alive, to see frames being destroyed.
struct Guard {
  // Points at a counter in the Runner whose routine holds the guard. The destructor writes through
  // it, so the Runner has to outlive the routine's frame.
  int* alive;
  explicit Guard(int* a) : alive(a) { ++*alive; }
  ~Guard() { --*alive; }
};

// Holds the routines under test and the counters they leave behind. steps counts what ran after a
// wait, and alive counts the frames that still hold a Guard.
struct Runner : Component {
  TINTO_COMPONENT(Runner)
  int steps = 0;
  int alive = 0;
  uint64_t resumedFrame = 0;
  bool updatedThisFrame = false;
  bool updateSeenByRoutine = false;

  Routine WaitSeconds(double s) {
    Guard g(&alive);
    co_await Seconds(s);
    resumedFrame = host()->frameCount();
    ++steps;
  }
  // Never returns, so it ends only by being stopped, and the guard's destructor then runs because
  // the frame is destroyed.
  Routine EveryFrame() {
    Guard g(&alive);
    for (;;) {
      co_await NextFrame();
      ++steps;
    }
  }
  // Copies the flag at the moment of resuming, which tells whether Update had already run in that
  // frame.
  Routine AfterUpdate() {
    co_await NextFrame();
    updateSeenByRoutine = updatedThisFrame;
    ++steps;
  }
  // Taken by value so the function lives in the routine's own frame; a reference to the caller's
  // temporary would dangle once the routine waits.
  Routine WaitUntil(std::function<bool()> f) {
    co_await Until(std::move(f));
    ++steps;
  }
  Routine Child() {
    co_await NextFrame();
    steps += 10;
  }
  // The second Child begins in the frame that ends the first, so the whole takes two frames: steps
  // is 10 after one, then 10 + 10 + 1 = 21.
  Routine Parent() {
    co_await Child();
    co_await Child();
    ++steps;
  }
  Routine StopsItself() {
    Guard g(&alive);
    ++steps;
    // Does not cut the routine off here: the body goes on to its next co_await and ends there.
    StopAllRoutines();
    co_await NextFrame();
    steps += 100;  // never runs
  }

 protected:
  void Update() override { updatedThisFrame = true; }
};

struct RoutineTest : ::testing::Test {
  TestHost t;
  Runner* r = nullptr;
  void SetUp() override {
    r = t.root()->CreateChild("runner")->AddComponent<Runner>();
    t.Frames(1);
  }
};

// A wait ends on the first frame that reaches its time, so 0.001 s still costs a whole frame and
// 0.5 s costs 30. Even 0 s waits for the next frame.
TEST_F(RoutineTest, SecondsEndAfterTheirTimeAndNeverInTheSameFrame) {
  struct Case {
    double seconds;
    int frames;  // frames of 1/60 s until it ends
  } const cases[] = {{0.0, 1}, {0.001, 1}, {1.0 / 60, 1}, {0.5, 30}, {1.0, 60}};
  for (const Case& c : cases) {
    r->steps = 0;
    const uint64_t start = t.host.frameCount();
    r->StartRoutine(r->WaitSeconds(c.seconds));
    EXPECT_EQ(r->steps, 0);
    // Two frames more than needed, to show that the routine does not run again; resumedFrame pins
    // the exact frame.
    t.Frames(c.frames + 2);
    EXPECT_EQ(r->steps, 1) << c.seconds;
    EXPECT_EQ(r->resumedFrame, start + uint64_t(c.frames)) << c.seconds;
  }
}

TEST_F(RoutineTest, NextFrameResumesAfterUpdateOfTheNextFrame) {
  // SetUp's frame has already set the flag. Left true, it would hide a routine that resumes before
  // Update.
  r->updatedThisFrame = false;
  r->StartRoutine(r->AfterUpdate());
  t.Frames(1);
  EXPECT_EQ(r->steps, 1);
  EXPECT_TRUE(r->updateSeenByRoutine);
}

TEST_F(RoutineTest, UntilIsCheckedEveryFrameAfterThisOne) {
  // True from the start, yet the routine must not pass its wait inside StartRoutine.
  bool ready = true;
  r->StartRoutine(r->WaitUntil([&] { return ready; }));
  EXPECT_EQ(r->steps, 0);
  t.Frames(1);
  EXPECT_EQ(r->steps, 1);

  ready = false;
  r->StartRoutine(r->WaitUntil([&] { return ready; }));
  t.Frames(5);
  EXPECT_EQ(r->steps, 1);
  ready = true;
  t.Frames(1);
  EXPECT_EQ(r->steps, 2);
}

TEST_F(RoutineTest, AwaitedRoutinesRunInsideTheCaller) {
  r->StartRoutine(r->Parent());
  t.Frames(1);
  EXPECT_EQ(r->steps, 10);
  t.Frames(1);
  EXPECT_EQ(r->steps, 21);
  EXPECT_EQ(t.host.routines().RunningCountOf(r), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesEndsThemAndFreesTheirFrames) {
  r->StartRoutine(r->EveryFrame());
  r->StartRoutine(r->EveryFrame());
  t.Frames(2);
  EXPECT_EQ(r->steps, 4);
  EXPECT_EQ(r->alive, 2);
  r->StopAllRoutines();
  // Checked before another frame runs: stopping destroys the routines' frames, and their locals,
  // at once.
  EXPECT_EQ(r->alive, 0);
  t.Frames(2);
  EXPECT_EQ(r->steps, 4);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
  RoutineHandle a = r->StartRoutine(r->EveryFrame());
  r->StartRoutine(r->EveryFrame());
  r->StopRoutine(a);
  t.Frames(3);
  // Two routines would have made six steps in three frames.
  EXPECT_EQ(r->steps, 3);
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsWait) {
  r->StartRoutine(r->StopsItself());
  EXPECT_EQ(r->steps, 1);
  EXPECT_EQ(r->alive, 0);
  t.Frames(2);
  EXPECT_EQ(r->steps, 1);
}

TEST_F(RoutineTest, DestroyingTheComponentOrItsNodeCancels) {
  struct Case {
    const char* name;
    std::function<void(Runner*)> kill;
  } const cases[] = {
      {"component destroyed", [](Runner* x) { x->Destroy(); }},
      {"node destroyed", [](Runner* x) { x->node()->Destroy(); }},
      {"parent destroyed", [](Runner* x) { x->node()->parent()->Destroy(); }},
      {"node deactivated", [](Runner* x) { x->node()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    Node* parent = t.root()->CreateChild("parent");
    auto* x = parent->CreateChild("x")->AddComponent<Runner>();
    x->StartRoutine(x->EveryFrame());
    // 0.05 s is three frames, so this routine is still waiting when the component is killed after
    // one.
    x->StartRoutine(x->WaitSeconds(0.05));
    // Some cases destroy the parent itself. The ref then reads null and the clean-up below skips
    // it, where a raw pointer would dangle.
    NodeRef parentRef = parent->Ref();
    t.Frames(1);
    c.kill(x);
    // Read before the next frame, while x still exists: destroying only marks it, but its routines
    // are cancelled immediately.
    EXPECT_EQ(x->alive, 0) << c.name;
    EXPECT_EQ(t.host.routines().RunningCountOf(x), 0u) << c.name;
    t.Frames(5);
    if (parentRef) parentRef->Destroy();
    t.Frames(1);
    EXPECT_EQ(t.host.routines().runningCount(), 0u) << c.name;
  }
}

// StartRoutine returns a handle that tests false when nothing was started. Activating the node
// again is enough to allow it.
TEST_F(RoutineTest, AnInactiveComponentCannotStartOne) {
  r->node()->SetActive(false);
  EXPECT_FALSE(r->StartRoutine(r->EveryFrame()));
  r->node()->SetActive(true);
  EXPECT_TRUE(r->StartRoutine(r->EveryFrame()));
}

}  // namespace
}  // namespace tinto
