// Answers on their way back to the main thread. The desktop services do slow
// work (a web request, a file chooser) on threads of their own, and even
// answers known at once are held back, so a caller always hears from a later
// frame, as on a phone. Any thread may Post; the main thread Drains once per
// frame, before the Host runs it.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace tinto {

class DesktopReplyQueue {
 public:
  using Reply = std::function<void()>;

  // Queues a reply; an empty one is dropped. Safe from any thread.
  void Post(Reply reply);

  // Runs the replies queued so far, oldest first, on the calling (main)
  // thread. Replies posted while draining wait for the next call. Returns how
  // many ran.
  int Drain();

  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Reply> queued_;
  // Swapped with queued_ on every drain, so a steady stream of replies reuses
  // the same two buffers instead of allocating each frame.
  std::vector<Reply> running_;
};

}  // namespace tinto
