// The network on the desktop: reachability from the machine's network
// interfaces, and a plain HTTP GET (no TLS) over POSIX sockets on a thread of
// its own, so the frame never waits. Every request ends within the timeout
// (name lookup included) and its answer is delivered on the main thread
// through the reply queue.
//
// The address of the game's connection check is a setting, not something
// callers spell out: Get with an empty address fetches it.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/device/network.h"
#include "platform/sdl/desktop_reply_queue.h"

namespace tinto {

struct DesktopNetworkSettings {
  // The page the game's connection check asks for. Empty (the default): no
  // host is asked; the desktop's own network status answers (GIO's network
  // monitor: a network with full connectivity is an empty 204 answer).
  // TINTO_NETWORK_CHECK_URL in the environment names a page instead.
  std::string checkUrl;
  // The longest a request may take, from name lookup to the last byte.
  double timeoutSeconds = 5.0;
  // A longer body is cut there (and the cut is reported in the error text).
  size_t maxBodyBytes = 1024 * 1024;
  // Behaves as a machine without a network (for trying the offline paths;
  // TINTO_OFFLINE=1 in the environment sets it).
  bool offline = false;
};

inline constexpr const char* kOfflineVariable = "TINTO_OFFLINE";
inline constexpr const char* kCheckUrlVariable = "TINTO_NETWORK_CHECK_URL";

// What the desktop says of the network: true when it has one with full
// connectivity (GIO's network monitor).
bool DesktopReportsConnectivity();

// One GET, start to end, on the calling thread. status 0 and an error text
// when no complete answer came.
HttpResponse HttpGet(std::string_view url, double timeoutSeconds, size_t maxBodyBytes);
// The answer in the bytes a server sent (all of them, the connection closed
// or the promised body complete): status, headers and a body of at most
// maxBodyBytes, chunked or not. status 0 and an error text for bytes that
// are no complete HTTP answer.
HttpResponse ReadHttpAnswer(std::string_view raw, size_t maxBodyBytes);

class DesktopNetwork final : public Network {
 public:
  explicit DesktopNetwork(DesktopReplyQueue& replies, DesktopNetworkSettings settings = {});
  // Requests still running finish on their own; their answers are dropped.
  ~DesktopNetwork() override;
  DesktopNetwork(const DesktopNetwork&) = delete;
  DesktopNetwork& operator=(const DesktopNetwork&) = delete;

  // True when an interface other than loopback is up with an address. Looked
  // up at most once a second.
  // Get with an empty address is the game's connection check: the address
  // of the settings when one is set, else the desktop's network status.
  bool IsReachable() const override;
  void Get(std::string_view url, ResponseCallback onResponse) override;

  const DesktopNetworkSettings& settings() const { return settings_; }

 private:
  // What a request thread shares with the service: the queue, or null once
  // the service is gone.
  struct Link {
    std::mutex mutex;
    DesktopReplyQueue* replies = nullptr;
  };

  DesktopNetworkSettings settings_;
  std::shared_ptr<Link> link_;
  mutable std::chrono::steady_clock::time_point lastCheck_{};
  mutable bool lastReachable_ = false;
  mutable bool checked_ = false;
};

}  // namespace tinto
