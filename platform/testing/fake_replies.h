// How a fake device service answers: at once (the default), or held back
// until the test calls RunPending(), to play out the order a real device
// gives (the answer arrives in a later frame).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tinto {

class FakeReplies {
 public:
  // When true, answers wait for RunPending().
  bool deferred = false;

  void Send(std::function<void()> answer) {
    if (!answer) return;
    if (deferred) {
      pending_.push_back(std::move(answer));
    } else {
      answer();
    }
  }

  // Delivers the answers held back so far, oldest first. Answers sent while
  // delivering wait for the next call. Returns how many ran.
  int RunPending() {
    std::vector<std::function<void()>> batch;
    batch.swap(pending_);
    for (auto& answer : batch) answer();
    return int(batch.size());
  }

  size_t pendingCount() const { return pending_.size(); }

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace tinto
