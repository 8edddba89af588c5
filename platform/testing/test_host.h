// A world for tests: a Host on a manual clock with a 1080 x 1920 canvas, an
// in-memory preferences store, and gestures that go through the real input
// routing. Every frame advances the clock by frameSeconds (1/60 s).
//
//   TestHost t;
//   auto* button = t.root()->CreateChild("ok")->AddComponent<Button>();
//   t.Frames(1);
//   t.Tap(t.CenterOf(button->node()));
//
// Gestures take frames: a press or release is delivered in the frame that
// follows it, and moves happen one per frame.
#pragma once

#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/vec.h"
#include "platform/loop/host.h"
#include "platform/store/prefs.h"

namespace tinto {

struct DeviceServices;

class TestHost {
 public:
  TestHost();
  explicit TestHost(double utcMilliseconds, int utcOffsetMinutes = 0);
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  ManualClock clock;
  Prefs memoryPrefs;
  Host host;
  double frameSeconds = 1.0 / 60.0;

  World& world() { return host.world(); }
  Node* root() { return host.root(); }

  // Swaps the preferences store (a file-backed one, say); null restores the
  // in-memory store.
  void UsePrefs(Prefs* prefs);
  Prefs& prefs() { return *host.prefs; }
  void UseDevice(DeviceServices* device) { host.device = device; }

  // ---- time

  void Frames(int count);
  // One frame lasting exactly this long (on frame time, at most the Host's
  // maxDeltaTime; use Step to let longer waits pass).
  void Frame(double seconds);
  // Frames of frameSeconds until this much time has passed (the last one
  // shorter when it does not divide evenly).
  void Step(double seconds);

  // ---- gestures (screen positions: canvas layout units, y up)

  void Press(Vec2 position, int pointerId = 0);
  void Move(Vec2 position, int pointerId = 0);
  void Release(Vec2 position, int pointerId = 0);
  void Cancel(int pointerId = 0);
  // Press, one frame, release, one frame.
  void Tap(Vec2 position, int pointerId = 0);
  // Press at from, then moves along a straight line in one step per frame
  // for the given time, ending on to, then release.
  void Drag(Vec2 from, Vec2 to, double seconds = 0.2, int pointerId = 0);
  // Press, hold still for the given time, release.
  void LongPress(Vec2 position, double seconds, int pointerId = 0);
  // Two pointers (ids 0 and 1) placed on a horizontal line around center,
  // startDistance apart, moved to endDistance over the given time, then
  // both released.
  void Pinch(Vec2 center, float startDistance, float endDistance, double seconds = 0.2);
  void Scroll(Vec2 position, Vec2 delta);
  void Key(std::string_view key);

  // The screen position of the center of a node's rect.
  static Vec2 CenterOf(const Node* node);
};

}  // namespace tinto
