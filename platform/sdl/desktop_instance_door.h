// One game per data folder, and a second launch that brings the running one
// forward instead of failing. The game that holds the data folder's lock
// opens a door: a local socket (Linux's abstract namespace, named after the
// folder and the user) that a second launch knocks on. Only a process of the
// same user is answered, and only about the same folder; the knock carries
// no command but "raise".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tinto {

class InstanceDoor {
 public:
  // Opens the door of the game on this data folder (call it once the lock is
  // held). A door that cannot open leaves open() false; the game runs on.
  explicit InstanceDoor(const std::filesystem::path& dataFolder);
  ~InstanceDoor();
  InstanceDoor(const InstanceDoor&) = delete;
  InstanceDoor& operator=(const InstanceDoor&) = delete;

  bool open() const { return listener_ >= 0; }
  // Answers the knocks that came since the last call, without waiting: each
  // is told whether the window is brought forward (canRaise). True when at
  // least one asked for it and canRaise holds: the caller raises the window.
  bool Poll(bool canRaise);

  // What a second launch does: asks the game on this folder to bring its
  // window forward. True when it answered it does; false with the reason
  // (no game listening, a game without a window, no answer in time).
  // The running game answers between two frames; one still starting up
  // answers once its first frame runs, hence the generous wait.
  static bool AskToRaise(const std::filesystem::path& dataFolder, std::string& why, double timeoutSeconds = 15.0);

 private:
  struct Visitor {
    int fd = -1;
    double since = 0.0;  // monotonic seconds of the accept
    std::string received;
  };

  std::string folder_;
  int listener_ = -1;
  std::vector<Visitor> visitors_;
};

}  // namespace tinto
