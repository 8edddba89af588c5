// The running game's door for a second launch: an abstract local socket,
// answered between frames without ever waiting.
#include "platform/sdl/desktop_instance_door.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/core/log.h"

namespace tinto {

#ifdef __EMSCRIPTEN__
// A browser tab has no second launch to answer.
InstanceDoor::InstanceDoor(const std::filesystem::path& dataFolder) : folder_(dataFolder.string()) {}
InstanceDoor::~InstanceDoor() = default;
bool InstanceDoor::Poll(bool) { return false; }
bool InstanceDoor::AskToRaise(const std::filesystem::path&, std::string& why, double) {
  why = "no second launch in a browser";
  return false;
}
#else

namespace {

// A knock is one line: "raise FOLDER". The answer is one line too.
constexpr const char* kRaised = "raised\n";
constexpr const char* kNoWindow = "no-window\n";
constexpr const char* kOtherFolder = "other-folder\n";
// A visitor that has not said its line by then is sent away.
constexpr double kVisitSeconds = 2.0;
// Visitors beyond this are closed at accept, without an answer.
constexpr size_t kMaxVisitors = 8;
constexpr size_t kMaxLine = 8192;

// The folder's text is both hashed into the address and compared in the knock, so the two launches
// must spell it alike: links and relative parts are resolved. weakly_canonical accepts a folder
// that does not exist yet; on an error the path is used as given.
std::string Canonical(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  return (ec ? folder : canonical).string();
}

// The socket's name: the user and a digest of the folder, in the abstract
// namespace (a leading zero byte), so no file is left behind and no path
// length limits the folder.
socklen_t DoorAddress(const std::string& folder, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // At most 22 + 10 + 1 + 20 = 53 characters, which fits sun_path after its zero byte. Two folders
  // with the same digest would share a name; the full folder in the knock then tells them apart.
  const std::string name = "io.github.tinto.Tinto/" + std::to_string(::getuid()) + "/" +
                           std::to_string(std::hash<std::string>{}(folder));
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // In the abstract namespace each byte counted here belongs to the name, so the length stops at
  // its last character; bind and connect must pass the same one.
  return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Say(int fd, const char* line) {
  // The visitor waits for the line; a visitor gone away is no concern.
  const ssize_t ignored = ::send(fd, line, std::strlen(line), MSG_NOSIGNAL | MSG_DONTWAIT);
  (void)ignored;
}

}  // namespace

InstanceDoor::InstanceDoor(const std::filesystem::path& dataFolder) : folder_(Canonical(dataFolder)) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    Log::Warning("no door for a second launch: ", std::strerror(errno));
    return;
  }
  sockaddr_un address{};
  const socklen_t length = DoorAddress(folder_, address);
  // bind fails while another process holds the name; listener_ then stays -1 and Poll does
  // nothing.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) {
    Log::Warning("no door for a second launch: ", std::strerror(errno));
    ::close(fd);
    return;
  }
  listener_ = fd;
}

InstanceDoor::~InstanceDoor() {
  for (Visitor& v : visitors_) ::close(v.fd);
  if (listener_ >= 0) ::close(listener_);
}

bool InstanceDoor::Poll(bool canRaise) {
  if (listener_ < 0) return false;
  const double now = Now();
  while (true) {
    // The listener is non-blocking, so accept fails instead of waiting once no knock is left.
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    // Only the same user's programs are answered.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid() ||
        visitors_.size() >= kMaxVisitors) {
      ::close(fd);
      continue;
    }
    visitors_.push_back({fd, now, {}});
  }
  bool raise = false;
  for (size_t i = 0; i < visitors_.size();) {
    Visitor& v = visitors_[i];
    char buffer[512];
    ssize_t n = 0;
    // A line may arrive in pieces over several frames; received keeps them between calls. It can
    // pass kMaxLine by at most 511 bytes, since the size is below the limit before each append of
    // up to 512.
    while ((n = ::recv(v.fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0 && v.received.size() < kMaxLine) {
      v.received.append(buffer, size_t(n));
    }
    const size_t end = v.received.find('\n');
    const bool closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    // Keep waiting while the line is unfinished and the visitor is connected, within its time and
    // under the size limit. One accepted at 10.0 that sends no newline goes at the first Poll from
    // 12.0 on.
    if (end == std::string::npos && !closed && now - v.since < kVisitSeconds && v.received.size() < kMaxLine) {
      ++i;
      continue;
    }
    // The whole line must match, so a folder that merely begins with this one is refused.
    if (end != std::string::npos && v.received.compare(0, end, "raise " + folder_) == 0 &&
        end == 6 + folder_.size()) {
      Say(v.fd, canRaise ? kRaised : kNoWindow);
      if (canRaise) {
        raise = true;
        Log::Info("a second launch on this data folder: the window comes forward");
      }
    } else if (end != std::string::npos) {
      Say(v.fd, kOtherFolder);
    }
    ::close(v.fd);
    // The next visitor slides into place i, so i stays.
    visitors_.erase(visitors_.begin() + std::ptrdiff_t(i));
  }
  return raise;
}

bool InstanceDoor::AskToRaise(const std::filesystem::path& dataFolder, std::string& why, double timeoutSeconds) {
  const std::string folder = Canonical(dataFolder);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  sockaddr_un address{};
  const socklen_t length = DoorAddress(folder, address);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    why = "the running game does not answer";
    ::close(fd);
    return false;
  }
  const std::string line = "raise " + folder + "\n";
  if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size())) {
    why = "the running game does not answer";
    ::close(fd);
    return false;
  }
  std::string answer;
  // The limit covers the whole answer, however many pieces it comes in.
  const double until = Now() + timeoutSeconds;
  while (answer.find('\n') == std::string::npos) {
    const double left = until - Now();
    pollfd p{fd, POLLIN, 0};
    // The cast drops fractions, so one is added: with 0.4 ms left poll waits 1 ms instead of 0.
    if (left <= 0.0 || ::poll(&p, 1, int(left * 1000.0) + 1) <= 0) break;
    char buffer[64];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, size_t(n));
  }
  ::close(fd);
  if (answer == kRaised) return true;
  // A partial, empty or other-folder answer gets the same reason as silence.
  why = answer == kNoWindow ? "the running game has no window" : "the running game does not answer";
  return false;
}

#endif

}  // namespace tinto
