// Worker: the stop flags under one lock and the thread that runs the job.
#include "create/worker.h"

namespace tinto {

Worker::~Worker() { Join(); }

void Worker::Stop() {
  std::lock_guard lock(stopLock);
  stopping = true;
}

bool Worker::Stopped() {
  std::lock_guard lock(stopLock);
  return stopped;
}

void Worker::SetStopped() {
  std::lock_guard lock(stopLock);
  stopped = true;
}

void Worker::Run() {
  Begin();
  for (;;) {
    {
      std::lock_guard lock(stopLock);
      if (stopping) break;
    }
    DoWork();
  }
  SetStopped();
}

void Worker::Start() {
  if (started) return;
  started = true;
  thread = std::thread([this] { Run(); });
}

void Worker::Join() {
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

}  // namespace tinto
