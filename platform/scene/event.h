// A list of callbacks fired together: button clicks, scroll changes, slider
// values. Listeners may be added or removed while the event is firing; a
// listener removed during a call is skipped, one added is first called on
// the next Invoke.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace tinto {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto& entry : listeners_) {
      if (entry.id == id) entry.fn = nullptr;
    }
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& entry : listeners_) entry.fn = nullptr;
    Compact();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (const auto& entry : listeners_) n += entry.fn ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++firing_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
      if (listeners_[i].fn) listeners_[i].fn(args...);
    }
    --firing_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  // Removed entries are only erased when no Invoke is running, so indices
  // stay valid while listeners run.
  void Compact() {
    if (firing_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }

  std::vector<Entry> listeners_;
  int nextId_ = 1;
  int firing_ = 0;
};

}  // namespace tinto
