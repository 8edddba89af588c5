// Routines: C++20 coroutines that wait for the next frame, the end of the
// frame, a number of seconds or a condition, then go on.
//
//   Routine Popup::FadeOut() {
//     co_await Seconds(0.3f);
//     node()->SetActive(false);
//   }
//   ...
//   StartRoutine(FadeOut());
//
// A routine belongs to the component that started it. It runs at once up to
// its first wait; the Host resumes it in the frame phase of its wait (see
// platform/loop/host.h). co_await on another Routine runs that one as a part
// of this one and continues when it returns. Stopping a routine destroys its
// coroutine frame (locals are destroyed, nothing after the wait runs); a
// routine that stops its own component's routines ends at its next wait.
//
// Write routines as member functions (or functions taking their arguments
// by value): a coroutine keeps references and a lambda's captures only as
// long as the caller keeps them, and a routine outlives the call that
// started it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tinto {

class Component;

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return bool(handle_); }

  // Awaiting a routine runs it inside the awaiting one.
  struct Awaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() & noexcept { return {handle_}; }
  Awaiter operator co_await() && noexcept { return {handle_}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  std::coroutine_handle<promise_type> handle_;
};

// Names a started routine, for StopRoutine. Empty when starting failed.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWaitKind { None, NextFrame, EndOfFrame, Seconds, Until };

namespace routine_detail {
// Records what the running routine waits for; the awaiters below call it.
void Suspend(std::coroutine_handle<> leaf, RoutineWaitKind kind, double seconds,
             std::function<bool()> predicate);
}  // namespace routine_detail

// Resumes in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    routine_detail::Suspend(h, RoutineWaitKind::NextFrame, 0.0, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after drawing; awaited outside a
// frame (a routine started between frames) it resumes at the end of the next.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    routine_detail::Suspend(h, RoutineWaitKind::EndOfFrame, 0.0, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resumes after this many seconds of frame time, never in the frame it was
// awaited in (Seconds(0) is the next frame).
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    routine_detail::Suspend(h, RoutineWaitKind::Seconds, seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resumes in the first frame after this one in which the condition holds; it
// is checked once per frame, after Update.
struct Until {
  std::function<bool()> condition;
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    routine_detail::Suspend(h, RoutineWaitKind::Until, 0.0, std::move(condition));
  }
  void await_resume() const noexcept {}
};

// The Host's list of running routines.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine, uint64_t frame, double time);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  void StopEverything();

  // The frame and frame time that new waits are measured from.
  void SetNow(uint64_t frame, double time);
  // Resumes the routines whose NextFrame, Seconds or Until wait is over.
  void ResumeFrameWaits(uint64_t frame, double time);
  // Resumes the routines that waited for the end of a frame before this pass.
  void ResumeEndOfFrame(uint64_t frame);

  size_t runningCount() const;
  size_t RunningCountOf(const Component* owner) const;

  struct Entry {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<Routine::promise_type> root;
    std::coroutine_handle<> leaf;  // the innermost routine, where the wait is
    RoutineWaitKind wait = RoutineWaitKind::None;
    uint64_t waitFrame = 0;
    uint64_t waitSerial = 0;  // end-of-frame passes done when the wait began
    double resumeTime = 0.0;
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
    bool stopped = false;
  };

 private:
  friend void routine_detail::Suspend(std::coroutine_handle<>, RoutineWaitKind, double,
                                      std::function<bool()>);

  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void Compact();

  // Entries stay at one address while their routine runs, because a running
  // routine may start others.
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  uint64_t frame_ = 0;
  double time_ = 0.0;
  uint64_t endOfFramePasses_ = 0;
  int walking_ = 0;
  size_t stoppedCount_ = 0;
};

}  // namespace tinto
