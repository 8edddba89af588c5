// Starting and stopping SDL subsystems from several owners, and finding the
// content folder. Each owner holds a guard; SDL counts the holders, so the
// subsystem stops when the last guard goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinto {

class SdlSubsystem {
 public:
  enum Kind : uint32_t { Audio = 1, Video = 2, Events = 4 };
  // Starts the subsystem; ok() tells whether it is running.
  explicit SdlSubsystem(Kind kind);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;
  bool ok() const { return ok_; }
  // SDL's message for the last failure of this thread.
  static std::string LastError();

 private:
  uint32_t flags_;
  bool ok_;
};

// The game's content folder: "content" beside the executable when it holds
// the fonts (in the build tree a link to the source's content), else the
// installed one (share/tinto/content of the prefix the executable's bin
// folder stands in, for `cmake --install`). Empty when neither is there.
std::string FindContentDir();
// The folders FindContentDir looks in, in its order.
std::vector<std::string> ContentDirCandidates();

}  // namespace tinto
