// The main-thread reply queue.
#include "platform/sdl/desktop_reply_queue.h"

#include <utility>

namespace tinto {

void DesktopReplyQueue::Post(Reply reply) {
  if (!reply) return;
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(reply));
}

int DesktopReplyQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    if (queued_.empty()) return 0;
    running_.swap(queued_);
  }
  // Replies run outside the lock: they may post again (and that must not deadlock).
  for (Reply& reply : running_) reply();
  const int count = int(running_.size());
  running_.clear();
  return count;
}

bool DesktopReplyQueue::empty() const {
  std::lock_guard lock(mutex_);
  return queued_.empty();
}

}  // namespace tinto
