// Worker: the base of a background job. A job runs Begin() once, then DoWork()
// unit by unit until someone calls Stop(); the flags that say so are guarded
// by one lock, so a thread that reads Stopped() as true also sees everything
// the job wrote before it stopped.
//
// Start() runs Run() on a thread the worker owns. A derived class whose
// DoWork() touches its own members must call Join() in its destructor, so the
// thread never outlives the object it works on.
#pragma once

#include <mutex>
#include <thread>

namespace tinto {

class Worker {
 public:
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  virtual ~Worker();

  // One unit of work; Run() calls it until a stop is requested.
  virtual void DoWork() = 0;
  // Runs once before the first unit.
  virtual void Begin() = 0;
  virtual void SetStopped();

  // Asks the loop of Run() to end after the current unit.
  void Stop();
  // The loop of Run() has ended.
  bool Stopped();
  // The thread body: Begin(), DoWork() while no stop is requested, SetStopped().
  void Run();

  // Runs Run() on a new thread; a worker is started at most once.
  void Start();
  // Waits for the thread of Start(), if there is one.
  void Join();

 private:
  std::mutex stopLock;
  bool stopping = false;
  bool stopped = false;
  bool started = false;
  std::thread thread;
};

}  // namespace tinto
