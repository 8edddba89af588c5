// The Host runs the frames of one world. One call of RunFrame() is one frame:
//
//   1. Start of components that are active and not started yet
//   2. the fixed ticks due: frame time accumulates and every 0.02 s of it is
//      one FixedUpdate pass, at most 5 per frame (a stall drops the rest
//      instead of snowballing)
//   3. input events queued since the last frame, in order
//   4. Update of every active component (tweens are components: they move here)
//   5. routines whose NextFrame / Seconds / Until wait is over
//   6. layout: layout components (grids, scroll views), then cached rects
//   7. drawing, through the draw hook the backend sets
//   8. routines waiting for EndOfFrame
//   9. deferred destruction of nodes and components
//  10. the preferences are written if something changed
//
// The frame's duration is the Clock's monotonic time since the previous frame
// (since construction for the first), but at most maxDeltaTime: a long
// start-up, a stall or a debugger stop counts as one slow frame, so waits
// and animations that run on frame time do not jump ahead. The wall clock
// (tweens) is not affected. The Host holds the world's services as
// non-owning pointers; components reach them through node()->host().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/vec.h"
#include "platform/loop/input_router.h"
#include "platform/scene/routine.h"
#include "platform/loop/time.h"
#include "platform/scene/world.h"

namespace tinto {

class Prefs;
class FontLibrary;
class ImageCodec;
class AudioDevice;
struct DeviceServices;

class Host final : public SceneRunner {
 public:
  static constexpr int kMaxFixedTicksPerFrame = 5;

  explicit Host(Clock& clock, Vec2 canvasSize = {1080.0f, 1920.0f});
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  // Tears the world down (every component gets OnDestroy) before the services go.
  ~Host();

  // ---- services (not owned; any may be null)

  Clock& clock() const { return clock_; }
  Prefs* prefs = nullptr;
  FontLibrary* fonts = nullptr;
  ImageCodec* imageCodec = nullptr;
  AudioDevice* audio = nullptr;  // makes the effect and music players
  DeviceServices* device = nullptr;

  // ---- the world

  World& world() { return *world_; }
  Node* root() const { return world_->root(); }
  Vec2 canvasSize() const { return canvasSize_; }
  // A screen of another shape: the root takes the new size and everything
  // anchored in it follows on the next layout.
  void SetCanvasSize(Vec2 size);
  // Window pixels per layout unit; the backend keeps it current.
  float scaleFactor = 1.0f;
  // Whether the player uses a mouse rather than fingers; the backend keeps
  // it current, and hints word themselves by it.
  bool mouseInput = false;

  // ---- frames

  void RunFrame();
  double maxDeltaTime = 1.0 / 3.0;
  // Called in the drawing phase of every frame.
  std::function<void(Host&)> drawHook;

  float deltaTime() const { return inFixedTick_ ? Time::kFixedDeltaTime : deltaTime_; }
  double time() const { return time_; }
  uint64_t frameCount() const { return frameCount_; }
  bool inFrame() const { return inFrame_; }
  uint64_t fixedTickCount() const { return fixedTicks_; }

  // ---- routines

  RoutineScheduler& routines() { return routines_; }
  RoutineHandle StartRoutine(Component* owner, Routine routine) override;
  void StopRoutine(RoutineHandle handle) override { routines_.Stop(handle); }
  void StopAllRoutines(const Component* owner) override { routines_.StopAll(owner); }

  // ---- application state

  // Sends OnPause to the active components and writes the preferences on
  // pausing. Repeating the current state does nothing.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  void SetFocus(bool focused);
  bool focused() const { return focused_; }
  // Game code asks to leave; the backend sees quitRequested() and calls Quit().
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Sends OnQuit once and writes the preferences.
  void Quit();

  // ---- input (queued; delivered in the next frame's input phase)

  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  void PointerCancel(int pointerId);
  void Scroll(Vec2 screen, Vec2 delta);
  void KeyDown(std::string_view key);
  // A tap at a screen point with the next frame's input, as a finger's
  // would be (a key that stands for a control uses it).
  void TapAt(Vec2 screen);
  // A file dropped on the window (its path), for the drop listeners.
  void FileDropped(std::string_view path);
  InputRouter& input() { return input_; }
  void Forget(const Component* component) override { input_.Forget(component); }
  void Forget(const Node* node) override { input_.Forget(node); }
  const std::vector<Touch>& touches() const { return input_.touches(); }
  float dragThreshold() const { return input_.dragThreshold; }
  void SetDragThreshold(float units) { input_.dragThreshold = units; }

 private:
  void FlushPrefs(bool always);

  Clock& clock_;
  Vec2 canvasSize_;
  std::unique_ptr<World> world_;
  InputRouter input_;
  RoutineScheduler routines_;
  double lastMonotonic_ = 0.0;
  double fixedAccumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  double time_ = 0.0;
  uint64_t frameCount_ = 0;
  uint64_t fixedTicks_ = 0;
  bool inFrame_ = false;
  bool inFixedTick_ = false;
  bool paused_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool quitSent_ = false;
};

}  // namespace tinto
