// TestHost: frames on a manual clock and gestures through the input routing.
#include "platform/testing/test_host.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace tinto {

// Runs a Host deterministically for tests: every gesture hands its input to the host and then runs
// frames, and each frame moves the manual clock before the host works. Tap, Drag and LongPress are
// built from Press, Move, Release and Step, so they share one timing. The preferences pointer
// refers to a member of this object unless UsePrefs replaces it.
TestHost::TestHost() : host(clock) { host.prefs = &memoryPrefs; }

TestHost::TestHost(double utcMilliseconds, int utcOffsetMinutes)
    : clock(utcMilliseconds, utcOffsetMinutes), host(clock) {
  host.prefs = &memoryPrefs;
}

void TestHost::UsePrefs(Prefs* prefs) { host.prefs = prefs ? prefs : &memoryPrefs; }

// ---- time

void TestHost::Frame(double seconds) {
  // The clock moves first, so the frame already sees the new time.
  clock.Advance(seconds);
  host.RunFrame();
}

void TestHost::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame(frameSeconds);
}

void TestHost::Step(double seconds) {
  double left = seconds;
  // A remainder below a microsecond is rounding, not a frame.
  while (left > 1e-6) {
    // With 1/60 s frames, Step(0.04) runs two full frames and a last one of about 0.0067 s.
    const double dt = std::min(left, frameSeconds);
    Frame(dt);
    left -= dt;
  }
}

// ---- gestures

void TestHost::Press(Vec2 position, int pointerId) {
  host.PointerDown(pointerId, position);
  Frames(1);
}

void TestHost::Move(Vec2 position, int pointerId) {
  host.PointerMove(pointerId, position);
  Frames(1);
}

void TestHost::Release(Vec2 position, int pointerId) {
  host.PointerUp(pointerId, position);
  Frames(1);
}

void TestHost::Cancel(int pointerId) {
  host.PointerCancel(pointerId);
  Frames(1);
}

void TestHost::Tap(Vec2 position, int pointerId) {
  Press(position, pointerId);
  Release(position, pointerId);
}

void TestHost::Drag(Vec2 from, Vec2 to, double seconds, int pointerId) {
  Press(from, pointerId);
  // 0.2 s at 1/60 s gives 12 moves; the minimum of one makes even a zero-length drag reach its end
  // point.
  const int steps = std::max(1, int(std::lround(seconds / frameSeconds)));
  for (int i = 1; i <= steps; ++i) Move(Vec2::Lerp(from, to, float(i) / float(steps)), pointerId);
  Release(to, pointerId);
}

void TestHost::LongPress(Vec2 position, double seconds, int pointerId) {
  Press(position, pointerId);
  Step(seconds);
  Release(position, pointerId);
}

void TestHost::Pinch(Vec2 center, float startDistance, float endDistance, double seconds) {
  const Vec2 half0{startDistance * 0.5f, 0.0f};
  host.PointerDown(0, center - half0);
  Frames(1);
  host.PointerDown(1, center + half0);
  // Each finger goes down in a frame of its own, while the later moves of both share one.
  Frames(1);
  const int steps = std::max(1, int(std::lround(seconds / frameSeconds)));
  for (int i = 1; i <= steps; ++i) {
    // From 100 to 220 in 12 steps, d grows by 10 a frame and ends on exactly 220.
    const float d = startDistance + (endDistance - startDistance) * float(i) / float(steps);
    const Vec2 half{d * 0.5f, 0.0f};
    host.PointerMove(0, center - half);
    host.PointerMove(1, center + half);
    Frames(1);
  }
  const Vec2 halfEnd{endDistance * 0.5f, 0.0f};
  host.PointerUp(1, center + halfEnd);
  host.PointerUp(0, center - halfEnd);
  Frames(1);
}

void TestHost::Scroll(Vec2 position, Vec2 delta) {
  host.Scroll(position, delta);
  Frames(1);
}

void TestHost::Key(std::string_view key) {
  host.KeyDown(key);
  Frames(1);
}

Vec2 TestHost::CenterOf(const Node* node) {
  return node->rect.WorldRect().center();
}

}  // namespace tinto
