// The routine scheduler: which routine waits for what, and resuming them.
#include "platform/scene/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"

namespace tinto {

namespace {
// The routine being resumed on this thread (routines only run on the main
// thread, inside the scheduler).
struct Running {
  void* entry = nullptr;
  RoutineScheduler* scheduler = nullptr;
};
thread_local Running tRunning;
}  // namespace

void Routine::promise_type::unhandled_exception() {
  // Rethrows the active exception to reach its message, then swallows it. The coroutine still goes
  // on to its final suspend, so a routine awaiting this one continues as if it had returned
  // normally.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine stopped on an exception: ", e.what());
  } catch (...) {
    Log::Error("A routine stopped on an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The old frame must go before its handle is overwritten, as nothing else would destroy it.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

namespace routine_detail {

void Suspend(std::coroutine_handle<> leaf, RoutineWaitKind kind, double seconds,
             std::function<bool()> predicate) {
  auto* entry = static_cast<RoutineScheduler::Entry*>(tRunning.entry);
  if (!entry) {
    Log::Error("A routine waited outside the scheduler; it will never resume");
    return;
  }
  RoutineScheduler& s = *tRunning.scheduler;
  entry->leaf = leaf;
  entry->wait = kind;
  // Both stamps keep a wait from ending in the pass that created it: waitFrame for the frame
  // waits, waitSerial for the end of frame.
  entry->waitFrame = s.frame_;
  entry->waitSerial = s.endOfFramePasses_;
  entry->resumeTime = s.time_ + seconds;
  entry->condition = std::move(predicate);
}

}  // namespace routine_detail

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, uint64_t frame,
                                      double time) {
  if (!routine.valid()) return {};
  // Starting a routine can move the scheduler's clock forward but never back.
  frame_ = std::max(frame_, frame);
  time_ = std::max(time_, time);
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->root = routine.Release();
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  // The routine may start others here and make entries_ reallocate; raw stays valid because the
  // vector holds pointers. A routine that ends before its first wait yields an empty handle.
  Resume(*raw);
  return raw->stopped ? RoutineHandle{} : RoutineHandle{raw->id};
}

void RoutineScheduler::Resume(Entry& entry) {
  // Resumes nest when a routine starts another, so the outer one is put back afterwards.
  const Running saved = tRunning;
  tRunning = {&entry, this};
  // Suspend overwrites this during the resume. If it is still None afterwards, no wait was
  // recorded and nothing could wake the routine, so it is finished.
  entry.wait = RoutineWaitKind::None;
  entry.running = true;
  std::coroutine_handle<> next = entry.leaf ? entry.leaf : std::coroutine_handle<>(entry.root);
  entry.leaf = {};
  next.resume();
  entry.running = false;
  tRunning = saved;

  if (entry.root.done() || entry.stopRequested || entry.wait == RoutineWaitKind::None) {
    Finish(entry);
  }
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.stopped) return;
  // Set before the frame is destroyed, because destructors of its locals may call back into Stop.
  // The leaf is only cleared: child routines held in the root's frame are destroyed with it.
  entry.stopped = true;
  entry.condition = nullptr;
  if (entry.root) entry.root.destroy();
  entry.root = {};
  entry.leaf = {};
  ++stoppedCount_;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_) {
    if (e->id != handle.id || e->stopped) continue;
    // A coroutine must not be destroyed while it executes, so Resume finishes it once it suspends.
    if (e->running) {
      e->stopRequested = true;
    } else {
      Finish(*e);
    }
  }
  Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e->owner != owner || e->stopped) continue;
    if (e->running) {
      e->stopRequested = true;
    } else {
      Finish(*e);
    }
  }
  Compact();
}

void RoutineScheduler::StopEverything() {
  for (auto& e : entries_) {
    if (e->running) {
      e->stopRequested = true;
    } else {
      Finish(*e);
    }
  }
  Compact();
}

void RoutineScheduler::ResumeFrameWaits(uint64_t frame, double time) {
  frame_ = frame;
  time_ = time;
  ++walking_;
  // Routines started during the walk are appended past count and left for a later frame. Indexing
  // survives the reallocation they may cause.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.running || e.waitFrame >= frame) continue;
    bool ready = false;
    switch (e.wait) {
      case RoutineWaitKind::NextFrame: ready = true; break;
      // A small tolerance so that waits of whole frames end on the frame
      // they add up to, despite rounding in the frame times.
      case RoutineWaitKind::Seconds: ready = time >= e.resumeTime - 1e-9; break;
      case RoutineWaitKind::Until: ready = !e.condition || e.condition(); break;
      case RoutineWaitKind::EndOfFrame:
      case RoutineWaitKind::None: break;
    }
    // The condition may have stopped this very routine.
    if (ready && !e.stopped) Resume(e);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
  frame_ = frame;
  // With 4 passes done, this is pass 5: waits stamped 4 resume, while one begun during this pass
  // is stamped 5 and holds until pass 6.
  const uint64_t pass = ++endOfFramePasses_;
  ++walking_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.running || e.wait != RoutineWaitKind::EndOfFrame) continue;
    if (e.waitSerial < pass) Resume(e);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::SetNow(uint64_t frame, double time) {
  frame_ = frame;
  time_ = time;
}

size_t RoutineScheduler::runningCount() const {
  // Stopped entries can linger until Compact, so the list's size would overcount.
  return size_t(std::count_if(entries_.begin(), entries_.end(),
                              [](const auto& e) { return !e->stopped; }));
}

size_t RoutineScheduler::RunningCountOf(const Component* owner) const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& e) {
    return !e->stopped && e->owner == owner;
  }));
}

void RoutineScheduler::Compact() {
  // Entries are erased only when no walk is indexing them and no Resume on this scheduler holds a
  // reference to one. Stops made meanwhile stay marked for a later call.
  if (walking_ > 0 || tRunning.scheduler == this || stoppedCount_ == 0) return;
  std::erase_if(entries_, [](const auto& e) { return e->stopped; });
  stoppedCount_ = 0;
}

}  // namespace tinto
