// The frame loop; the order of a frame is written at the top of host.h.
#include "platform/loop/host.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace tinto {

Host::Host(Clock& clock, Vec2 canvasSize)
    : clock_(clock),
      canvasSize_(canvasSize),
      world_(std::make_unique<World>(this, this, canvasSize)),
      input_(*world_) {
  lastMonotonic_ = clock_.MonotonicSeconds();
  Time::Current() = this;
}

void Host::SetCanvasSize(Vec2 size) {
  canvasSize_ = size;
  if (root()->rect.sizeDelta != size) root()->rect.sizeDelta = size;
}

Host::~Host() {
  routines_.StopEverything();
  world_.reset();
  if (Time::Current() == this) Time::Current() = nullptr;
}

RoutineHandle Host::StartRoutine(Component* owner, Routine routine) {
  return routines_.Start(owner, std::move(routine), frameCount_, time_);
}

void Host::RunFrame() {
  if (inFrame_) {
    Log::Error("RunFrame was called from inside a frame; ignored");
    return;
  }
  Time::Current() = this;
  inFrame_ = true;

  const double now = clock_.MonotonicSeconds();
  const double dt = std::clamp(now - lastMonotonic_, 0.0, std::max(0.0, maxDeltaTime));
  lastMonotonic_ = now;
  deltaTime_ = float(dt);
  time_ += dt;
  ++frameCount_;
  routines_.SetNow(frameCount_, time_);

  world_->StartPending();

  // The tolerance lets frame times that add up to a whole tick count as one
  // despite rounding (six frames of 1/60 s are five ticks).
  fixedAccumulator_ += dt;
  int ticks = 0;
  while (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime && ticks < kMaxFixedTicksPerFrame) {
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    inFixedTick_ = true;
    world_->FixedUpdateAll();
    inFixedTick_ = false;
    ++ticks;
    ++fixedTicks_;
  }
  if (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
    fixedAccumulator_ = std::fmod(fixedAccumulator_, double(Time::kFixedDeltaTime));
  }
  fixedAccumulator_ = std::max(0.0, fixedAccumulator_);

  input_.Process(time_);
  world_->UpdateAll();
  routines_.ResumeFrameWaits(frameCount_, time_);
  world_->LayoutAll();
  if (drawHook) drawHook(*this);
  routines_.ResumeEndOfFrame(frameCount_);
  world_->FlushDestroyed();
  FlushPrefs(false);

  inFrame_ = false;
}

// ---- application state

void Host::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->NotifyPause(paused);
  if (paused) FlushPrefs(true);
}

void Host::SetFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  world_->NotifyFocus(focused);
}

void Host::Quit() {
  if (quitSent_) return;
  quitSent_ = true;
  quitRequested_ = true;
  world_->NotifyQuit();
  FlushPrefs(true);
}

// A failed write keeps the store dirty, so the next frame tries again; the
// store itself logs the first failure of a streak and the recovery, so a
// folder that stays unwritable does not log a line every frame.
void Host::FlushPrefs(bool always) {
  if (!prefs) return;
  if (always) prefs->Flush();
  else prefs->FlushIfDirty(clock_.MonotonicSeconds());
}

// ---- input

void Host::PointerDown(int pointerId, Vec2 screen) {
  input_.Queue({InputRouter::RawEvent::Type::Down, pointerId, screen, {}, {}});
}

void Host::PointerMove(int pointerId, Vec2 screen) {
  input_.Queue({InputRouter::RawEvent::Type::Move, pointerId, screen, {}, {}});
}

void Host::PointerUp(int pointerId, Vec2 screen) {
  input_.Queue({InputRouter::RawEvent::Type::Up, pointerId, screen, {}, {}});
}

void Host::PointerCancel(int pointerId) {
  input_.Queue({InputRouter::RawEvent::Type::Cancel, pointerId, {}, {}, {}});
}

void Host::Scroll(Vec2 screen, Vec2 delta) {
  input_.Queue({InputRouter::RawEvent::Type::Scroll, 0, screen, delta, {}});
}

void Host::TapAt(Vec2 screen) {
  // The last pointer id: the desktop hands out the lowest free ones first.
  constexpr int kTapPointer = 9;
  PointerDown(kTapPointer, screen);
  PointerUp(kTapPointer, screen);
}

void Host::KeyDown(std::string_view key) {
  input_.Queue({InputRouter::RawEvent::Type::Key, 0, {}, {}, std::string(key)});
}

void Host::FileDropped(std::string_view path) {
  input_.Queue({InputRouter::RawEvent::Type::Drop, 0, {}, {}, std::string(path)});
}

// ---- Time

Host*& Time::Current() {
  thread_local Host* current = nullptr;
  return current;
}

float Time::deltaTime() { return Current() ? Current()->deltaTime() : 0.0f; }

double Time::time() { return Current() ? Current()->time() : 0.0; }

uint64_t Time::frameCount() { return Current() ? Current()->frameCount() : 0; }

}  // namespace tinto
