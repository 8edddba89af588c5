// The storage the data folder is kept in, where that is a step of its own
// after a save's file is in place: a browser copies the folder into its
// database, and that copy can fail by itself (the site's quota is full). The
// platform reports the outcome of every copy here, on the main thread; the
// game's save notice listens. On the desktop a save is done once its file is
// renamed into place, and there is no such service.
#pragma once

#include <functional>

namespace tinto {

class SavedStorage {
 public:
  // written: the copy is in the storage; full: it failed for want of room.
  using Listener = std::function<void(bool written, bool full)>;

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  void Report(bool written, bool full) {
    if (listener_) listener_(written, full);
  }

 private:
  Listener listener_;
};

}  // namespace tinto
