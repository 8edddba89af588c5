// The frame loop: fixed ticks at 50 Hz, the order of a frame, time, and
// the preferences written by the Host.
#include "platform/loop/host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "platform/testing/test_host.h"

namespace tinto {
namespace {

// Keeps the delta read inside each tick as well as the count, so a test can check how many ticks a
// frame gave and that every one saw the fixed step.
struct TickCounter : Component {
  TINTO_COMPONENT(TickCounter)
  int ticks = 0;
  std::vector<float> fixedDeltas;

 protected:
  void FixedUpdate() override {
    ++ticks;
    fixedDeltas.push_back(Time::deltaTime());
  }
};

TEST(Host, FixedTicksRunAt50HzWhateverTheFrameRate) {
  struct Case {
    double frameSeconds;
    int frames;
    int ticks;
  } const cases[] = {
      {1.0 / 60, 1, 0},   // 16.7 ms is not a tick yet
      {1.0 / 60, 6, 5},   // 100 ms
      {1.0 / 60, 7, 5},   // 116.7 ms: the remainder waits
      {1.0 / 60, 60, 50},
      {1.0 / 30, 3, 5},
      {0.01, 9, 4},
      {0.02, 10, 10},
      {0.5, 1, 5},        // a stall gives at most five
  };
  for (const Case& c : cases) {
    TestHost t;
    auto* counter = t.root()->AddComponent<TickCounter>();
    // A frame of zero length adds nothing to the time waiting for ticks, so the counts below come
    // from the frames of the case alone.
    t.Frame(0.0);  // Start
    for (int i = 0; i < c.frames; ++i) t.Frame(c.frameSeconds);
    EXPECT_EQ(counter->ticks, c.ticks) << c.frames << " frames of " << c.frameSeconds;
    for (float d : counter->fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
  }
}

// Two seconds hold 100 ticks, of which five run and the rest are dropped. Were they kept, the 20
// ms frame that follows would run five more instead of one.
TEST(Host, AStallDoesNotSnowball) {
  TestHost t;
  auto* counter = t.root()->AddComponent<TickCounter>();
  t.Frame(0.0);
  t.Frame(2.0);
  EXPECT_EQ(counter->ticks, 5);
  t.Frame(0.02);
  EXPECT_EQ(counter->ticks, 6);
}

// Records every phase of a frame into one log.
struct PhaseRecorder : Component, IPointerDownHandler {
  TINTO_COMPONENT(PhaseRecorder)
  PhaseRecorder() { ReceiveLayoutPass(); }
  std::vector<std::string>* log = nullptr;
  // Update destroys this node and leaves the pointer set, so a test that sets it runs a single
  // frame.
  Node* victim = nullptr;

  void OnPointerDown(const PointerEvent&) override { log->push_back("input"); }
  // Marks two resume points of a routine: after the updates, and after the drawing. It reads the
  // log through the component, which must outlive both waits.
  Routine Waits() {
    co_await NextFrame();
    log->push_back("nextframe");
    co_await EndOfFrame();
    log->push_back("endofframe");
  }

 protected:
  void Start() override { log->push_back("start"); }
  void FixedUpdate() override { log->push_back("fixed"); }
  void Update() override {
    log->push_back("update");
    if (victim) victim->Destroy();
  }
  void OnLayout() override { log->push_back("layout"); }
  void OnDestroy() override { log->push_back("destroy"); }
};

TEST(Host, AFrameRunsItsPhasesInOrder) {
  // Declared before the host, so it is destroyed after it and the components' pointers to it stay
  // valid throughout.
  std::vector<std::string> log;
  TestHost t;
  Node* n = t.root()->CreateChild("n");
  n->rect.Stretch();
  auto* r = n->AddComponent<PhaseRecorder>();
  r->log = &log;
  r->victim = t.root()->CreateChild("victim");
  r->victim->AddComponent<PhaseRecorder>()->log = &log;
  // An inactive node gets no start, update or layout, so the only mark the victim leaves is its
  // destroy. That mark comes last although Destroy is called during the update.
  r->victim->SetActive(false);
  r->StartRoutine(r->Waits());
  t.host.drawHook = [&](Host&) { log.push_back("draw"); };
  // The press waits for the frame's input step. Delivered at once, it would stand ahead of "start"
  // in the log.
  t.host.PointerDown(0, {540, 960});
  // Exactly one fixed step long, so "fixed" appears once.
  t.Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "fixed", "input", "update", "nextframe",
                                           "layout", "draw", "endofframe", "destroy"}));
}

// The game's delta and running time are held to a third of a second, while the wall clock still
// moves by the full 5000 ms.
TEST(Host, ALongFrameCountsAsOneSlowFrame) {
  TestHost t;
  t.Frame(5.0);  // a slow start-up
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(t.host.time(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(t.clock.UtcMilliseconds() - 1'767'225'600'000.0, 5000.0, 1e-3);
}

TEST(Host, TimeReadsTheRunningHost) {
  TestHost t;
  t.Frame(0.25);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
  EXPECT_NEAR(Time::time(), 0.25, 1e-9);
  EXPECT_EQ(Time::frameCount(), 1u);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// Two changes in one frame cost one write and idle frames cost none, but pausing and quitting each
// write even with nothing new to save.
TEST(Host, PrefsAreWrittenAtMostOncePerFrameAndOnPauseAndQuit) {
  const auto dir = std::filesystem::temp_directory_path() / "tinto_host_prefs_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Prefs prefs(dir / Prefs::kFileName);
  TestHost t;
  t.UsePrefs(&prefs);

  t.Frames(2);
  EXPECT_EQ(prefs.writeCount(), 0);
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  t.Frames(1);
  EXPECT_EQ(prefs.writeCount(), 1);
  t.Frames(3);
  EXPECT_EQ(prefs.writeCount(), 1);

  t.host.SetPaused(true);
  EXPECT_EQ(prefs.writeCount(), 2);
  t.host.SetPaused(false);
  t.host.Quit();
  EXPECT_EQ(prefs.writeCount(), 3);
  Prefs reread(dir / Prefs::kFileName);
  EXPECT_EQ(reread.GetInt("b"), 2);
  t.UsePrefs(nullptr);
  std::filesystem::remove_all(dir);
}

// A data folder that cannot be written is reported once, not tried every
// frame, and the value is written at the next try once the folder is there
// (the first wait is a second).
TEST(Host, AnUnwritablePrefsFolderIsReportedOnceAndWrittenWhenItAppears) {
  const auto dir = std::filesystem::temp_directory_path() / "tinto_host_prefs_missing_folder";
  std::filesystem::remove_all(dir);
  std::vector<std::string> problems;
  // The sink refers to the local list, so the previous sink has to be back before the test ends.
  const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
    if (level >= Log::Level::Warning) problems.emplace_back(line);
  });
  Prefs prefs(dir / Prefs::kFileName);
  TestHost t;
  t.UsePrefs(&prefs);
  prefs.SetInt("kept", 7);
  t.Frames(30);
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(prefs.writeCount(), 0);
  EXPECT_EQ(prefs.failedWriteCount(), 1);

  std::filesystem::create_directories(dir);
  t.Frames(1);
  EXPECT_EQ(prefs.writeCount(), 0) << "tried again before its wait was over";
  // Sixty more frames outlast the wait. The value set before the failure is still pending and goes
  // out without a new SetInt.
  t.Frames(60);
  EXPECT_EQ(prefs.writeCount(), 1);
  EXPECT_EQ(Prefs(dir / Prefs::kFileName).GetInt("kept"), 7);
  t.UsePrefs(nullptr);
  Log::SetSink(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tinto
