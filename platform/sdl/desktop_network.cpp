// HTTP over non-blocking POSIX sockets, with one deadline for the whole
// request. Name lookup cannot be given a timeout, so it runs on a helper
// thread the request stops waiting for when the deadline passes.
#include "platform/sdl/desktop_network.h"

#include <gio/gio.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace tinto {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr auto kReachabilityCacheTime = std::chrono::seconds(1);

// ok stays false unless host and port both pass; otherwise error says why. Port and target keep
// their defaults when the address names none.
struct Address {
  std::string host;
  std::string port = "80";
  std::string target = "/";  // path and query
  bool ok = false;
  std::string error;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

Address ParseAddress(std::string_view url) {
  Address a;
  const std::string lower = Lower(url.substr(0, 8));
  if (lower.starts_with("https://")) {
    a.error = "https is not supported";
    return a;
  }
  if (!lower.starts_with("http://")) {
    a.error = "not an http address";
    return a;
  }
  std::string_view rest = url.substr(7);
  // Host and target are pasted into the request text, where a space or a line break would end the
  // field early.
  for (char c : rest) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      a.error = "the address holds a space or a control character";
      return a;
    }
  }
  rest = rest.substr(0, rest.find('#'));
  const size_t targetStart = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, targetStart);
  if (targetStart != std::string_view::npos) {
    a.target = std::string(rest.substr(targetStart));
    // A query right after the host still needs a path: "?a=1" becomes "/?a=1".
    if (a.target.front() == '?') a.target.insert(0, "/");
  }
  if (authority.find('@') != std::string_view::npos) {
    a.error = "addresses with credentials are not supported";
    return a;
  }
  std::string_view hostPart = authority;
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      a.error = "unclosed bracket in the host";
      return a;
    }
    // Brackets keep the colons of an IPv6 host apart from the port: "[::1]:8080" gives host "::1"
    // and port "8080".
    hostPart = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (after.starts_with(':')) a.port = std::string(after.substr(1));
  } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    hostPart = authority.substr(0, colon);
    a.port = std::string(authority.substr(colon + 1));
  }
  a.host = std::string(hostPart);
  // The length of at most 5 and the digits are checked first, so stoi cannot throw; 99999 gets
  // that far and fails the range.
  const bool portOk = !a.port.empty() && a.port.size() <= 5 &&
                      std::all_of(a.port.begin(), a.port.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                      std::stoi(a.port) > 0 && std::stoi(a.port) < 65536;
  if (a.host.empty()) {
    a.error = "no host in the address";
  } else if (!portOk) {
    a.error = "bad port in the address";
  } else {
    a.ok = true;
  }
  return a;
}

// Get skips its reachability check for these, as loopback works without any network.
bool IsLoopbackHost(const std::string& host) {
  return host == "localhost" || host.starts_with("127.") || host == "::1";
}

double SecondsLeft(SteadyClock::time_point deadline) {
  return std::chrono::duration<double>(deadline - SteadyClock::now()).count();
}

int PollMillis(SteadyClock::time_point deadline) {
  // A negative timeout would make poll wait forever, so a passed deadline becomes 0, a plain look
  // without waiting.
  return std::max(0, int(SecondsLeft(deadline) * 1000.0));
}

// getaddrinfo on a helper thread, waited for until the deadline. The helper
// owns its share of the state, so giving up on it is safe.
struct Lookup {
  // Guards the fields below. finished and abandoned are not both set: whichever side takes the
  // mutex first decides, and with it who frees list.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int status = 0;
  addrinfo* list = nullptr;
  bool abandoned = false;
};

// On success the caller owns the list and must free it with freeaddrinfo; when the lookup fails or
// times out, null comes with error set.
addrinfo* Resolve(const Address& a, SteadyClock::time_point deadline, std::string& error) {
  auto lookup = std::make_shared<Lookup>();
  // Host and port are copied, since the helper may outlive the request and its Address.
  std::thread([lookup, host = a.host, port = a.port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const int status = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &list);
    // Locked after getaddrinfo returns; held during it, the mutex would keep the caller from
    // leaving at the deadline.
    std::lock_guard lock(lookup->mutex);
    if (lookup->abandoned) {
      if (list != nullptr) ::freeaddrinfo(list);
      return;
    }
    lookup->status = status;
    lookup->list = list;
    lookup->finished = true;
    lookup->done.notify_one();
  }).detach();

  std::unique_lock lock(lookup->mutex);
  // The predicate covers a lookup that finished before the wait began and a wake-up without cause.
  if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; })) {
    lookup->abandoned = true;
    error = "timed out looking up " + a.host;
    return nullptr;
  }
  if (lookup->status != 0) {
    error = "cannot look up " + a.host + ": " + ::gai_strerror(lookup->status);
    return nullptr;
  }
  return lookup->list;
}

class Socket {
 public:
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

  // Connects to the first address that answers before the deadline.
  bool Connect(const addrinfo* list, SteadyClock::time_point deadline, std::string& error) {
    // Stands if the list is empty; otherwise a failed address leaves its own reason.
    error = "no address to connect to";
    for (const addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
      if (fd_ < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        continue;
      }
      if (::connect(fd_, ai->ai_addr, ai->ai_addrlen) == 0) return true;
      if (errno != EINPROGRESS) {
        error = std::string("cannot connect: ") + std::strerror(errno);
        continue;
      }
      pollfd p{fd_, POLLOUT, 0};
      const int ready = ::poll(&p, 1, PollMillis(deadline));
      // One deadline covers all addresses, so once it passes the remaining ones are not tried.
      if (ready == 0) {
        error = "timed out connecting";
        return false;
      }
      // A refused connection also ends the wait; SO_ERROR tells success from failure.
      int soError = 0;
      socklen_t length = sizeof soError;
      if (ready < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) {
        soError = errno;
      }
      if (soError == 0) return true;
      error = std::string("cannot connect: ") + std::strerror(soError);
    }
    return false;
  }

  bool SendAll(std::string_view bytes, SteadyClock::time_point deadline, std::string& error) {
    while (!bytes.empty()) {
      // send may take part of the text; the rest goes in the next round. With the buffer full it
      // fails with EAGAIN and poll waits for room. MSG_NOSIGNAL turns a closed peer into an error
      // instead of a SIGPIPE.
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n > 0) {
        bytes.remove_prefix(size_t(n));
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        error = std::string("cannot send the request: ") + std::strerror(errno);
        return false;
      }
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, PollMillis(deadline)) <= 0) {
        error = "timed out sending the request";
        return false;
      }
    }
    return true;
  }

  // Appends what arrives until the peer closes, enough() says stop, or the
  // deadline passes. Returns false (with error) on a failure or the deadline.
  template <typename Enough>
  bool Receive(std::string& into, SteadyClock::time_point deadline, Enough enough,
               std::string& error) {
    char buffer[16 * 1024];
    // Asked before each read, so a complete answer ends the loop without waiting for the server to
    // close.
    while (!enough()) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        into.append(buffer, size_t(n));
        continue;
      }
      // A close counts as success even halfway; ReadHttpAnswer decides whether the answer is
      // whole.
      if (n == 0) return true;
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        error = std::string("cannot read the answer: ") + std::strerror(errno);
        return false;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, PollMillis(deadline)) <= 0) {
        error = "timed out waiting for the answer";
        return false;
      }
    }
    return true;
  }

 private:
  int fd_ = -1;
};

// The value of a header in a block of header lines, matched without case.
std::string HeaderValue(std::string_view headers, std::string_view name) {
  // The colon is part of the match, so a longer name with the same beginning does not match. The
  // first matching line wins.
  const std::string wanted = Lower(name) + ":";
  while (!headers.empty()) {
    const size_t end = headers.find("\r\n");
    std::string_view line = headers.substr(0, end);
    headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
    if (Lower(line.substr(0, wanted.size())) != wanted) continue;
    std::string_view value = line.substr(wanted.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return std::string(value);
  }
  return {};
}

// The status code of "HTTP/1.1 204 No Content"; 0 when the line is not HTTP.
int StatusOf(std::string_view head) {
  const std::string_view line = head.substr(0, head.find("\r\n"));
  if (!line.starts_with("HTTP/") || line.size() < 12 || line[8] != ' ') return 0;
  int status = 0;
  // "HTTP/1.1 " takes 9 characters, so the code sits at 9 to 11, which is why the line needs at
  // least 12.
  for (char c : line.substr(9, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status >= 100 ? status : 0;
}

// Answers that never carry a body, whatever their headers say.
bool HasNoBody(int status) { return status < 200 || status == 204 || status == 304; }

// Decodes a chunked body; false when it is malformed or incomplete.
bool Unchunk(std::string_view in, std::string& out, size_t maxBytes, bool& cut) {
  // Each round takes one chunk: a size line in hex, the data, a line break. Size 5 with "hello",
  // then size 0, puts "hello" into out and succeeds; what follows the zero size is not read.
  out.clear();
  for (;;) {
    const size_t lineEnd = in.find("\r\n");
    if (lineEnd == std::string_view::npos) return false;
    size_t size = 0;
    size_t digits = 0;
    for (char c : in.substr(0, lineEnd)) {
      int v = -1;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      // Stops at the first non-hex character, so an extension after ";" is ignored.
      if (v < 0) break;
      // Twelve hex digits keep the size within 48 bits, so adding 2 below cannot wrap a 64-bit
      // size_t.
      if (++digits > 12) return false;
      size = size * 16 + size_t(v);
    }
    if (digits == 0) return false;
    in.remove_prefix(lineEnd + 2);
    if (size == 0) return true;
    if (in.size() < size + 2) return false;
    // With maxBytes 10 and 8 already in out, room is 2: a chunk of 5 adds 2 and sets cut. Later
    // chunks are still walked, so a missing end is noticed.
    const size_t room = maxBytes - std::min(maxBytes, out.size());
    if (size > room) cut = true;
    out.append(in.substr(0, std::min(size, room)));
    in.remove_prefix(size + 2);
  }
}

// The body length the headers promise: 0 for an answer that has none, -1
// when they do not say.
long long ContentLength(std::string_view head) {
  // A head that is not HTTP has status 0 and counts as bodiless, so HttpGet stops reading and
  // ReadHttpAnswer reports it.
  if (HasNoBody(StatusOf(head))) return 0;
  const std::string length = HeaderValue(head, "content-length");
  // Up to 18 digits fit a long long; a longer or non-numeric value counts as not given.
  if (!length.empty() && length.size() < 19 &&
      std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::stoll(length);
  }
  return -1;
}

}  // namespace

// Blocks the calling thread, which is why Get runs it on one of its own. Lookup, connect, send and
// receive share one deadline, so a slow lookup leaves less for the rest; ReadHttpAnswer then
// judges the bytes.
HttpResponse HttpGet(std::string_view url, double timeoutSeconds, size_t maxBodyBytes) {
  HttpResponse response;
  const Address address = ParseAddress(url);
  if (!address.ok) {
    response.error = address.error;
    return response;
  }
  const auto deadline =
      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                               std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));

  addrinfo* list = Resolve(address, deadline, response.error);
  if (list == nullptr) return response;
  Socket socket;
  const bool connected = socket.Connect(list, deadline, response.error);
  ::freeaddrinfo(list);
  if (!connected) return response;

  // ParseAddress took the brackets off an IPv6 host; the Host header needs them back.
  const bool bracket = address.host.find(':') != std::string::npos;
  std::string hostHeader = bracket ? "[" + address.host + "]" : address.host;
  if (address.port != "80") hostHeader += ":" + address.port;
  // HTTP/1.0 keeps the answer plain: no chunks are expected, and the server closes.
  const std::string request = "GET " + address.target + " HTTP/1.0\r\nHost: " + hostHeader +
                              "\r\nUser-Agent: Tinto\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  response.error.clear();
  if (!socket.SendAll(request, deadline, response.error)) return response;

  std::string raw;
  size_t headerEnd = std::string::npos;
  // Bounds the memory one answer can take; ReadHttpAnswer trims the body to maxBodyBytes.
  const size_t rawLimit = kMaxHeaderBytes + maxBodyBytes + 64;
  long long contentLength = -1;
  auto enough = [&] {
    if (headerEnd == std::string::npos) {
      headerEnd = raw.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        contentLength = ContentLength(std::string_view(raw.data(), headerEnd));
      }
    }
    if (raw.size() >= rawLimit) return true;
    if (headerEnd == std::string::npos) return raw.size() > kMaxHeaderBytes;
    // Without a length the read runs until the server closes or rawLimit is reached. With
    // headerEnd 120 and a length of 50 it stops at 120 + 4 + 50 = 174 bytes.
    return contentLength >= 0 && raw.size() - (headerEnd + 4) >= size_t(contentLength);
  };
  if (!socket.Receive(raw, deadline, enough, response.error)) return response;
  return ReadHttpAnswer(raw, maxBodyBytes);
}

HttpResponse ReadHttpAnswer(std::string_view raw, size_t maxBodyBytes) {
  HttpResponse response;
  const size_t headerEnd = raw.find("\r\n\r\n");
  if (headerEnd == std::string::npos) {
    response.error = raw.empty() ? "the server closed without answering" : "not an HTTP answer";
    return response;
  }
  const std::string_view head(raw.data(), headerEnd);
  const long long contentLength = ContentLength(head);
  const int status = StatusOf(head);
  if (status == 0) {
    response.error = "not an HTTP answer";
    return response;
  }

  std::string_view body = raw.substr(headerEnd + 4);
  bool cut = false;
  // A 204 or a 304 has nothing after the headers.
  if (!HasNoBody(status)) {
    // Chunks are handled although the request is HTTP/1.0, and they take precedence over a content
    // length.
    if (Lower(HeaderValue(head, "transfer-encoding")).find("chunked") != std::string::npos) {
      if (!Unchunk(body, response.body, maxBodyBytes, cut)) {
        response.body.clear();
        response.error = "the answer was cut short";
        return response;
      }
    } else {
      // Fewer bytes than promised is an error unless the limit is already reached: promised 5000,
      // limit 1000, 1200 received gives the first 1000 and a cut note.
      if (contentLength >= 0 && body.size() < size_t(contentLength) && body.size() < maxBodyBytes) {
        response.error = "the answer was cut short";
        return response;
      }
      if (contentLength >= 0) body = body.substr(0, size_t(contentLength));
      cut = body.size() > maxBodyBytes;
      response.body = std::string(body.substr(0, maxBodyBytes));
    }
  }
  response.status = status;
  // A cut body comes with both a status and an error, so error alone does not mean there is no
  // answer.
  if (cut) response.error = "the body was cut at " + std::to_string(maxBodyBytes) + " bytes";
  return response;
}

DesktopNetwork::DesktopNetwork(DesktopReplyQueue& replies, DesktopNetworkSettings settings)
    : settings_(std::move(settings)), link_(std::make_shared<Link>()) {
  // Request threads reach the queue through link_, not through this object, which may go before
  // they end.
  link_->replies = &replies;
}

DesktopNetwork::~DesktopNetwork() {
  // Waits for a thread that is posting right now; later ones find null and drop their answer. The
  // queue must live until this has run.
  std::lock_guard lock(link_->mutex);
  link_->replies = nullptr;
}

bool DesktopNetwork::IsReachable() const {
  if (settings_.offline) return false;
  const auto now = SteadyClock::now();
  if (checked_ && now - lastCheck_ < kReachabilityCacheTime) return lastReachable_;
  // Recorded before the check, so a failed getifaddrs also counts as unreachable for the cache
  // time.
  checked_ = true;
  lastCheck_ = now;
  lastReachable_ = false;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    // An interface can be listed without an address, and loopback says nothing about a network
    // outside.
    if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_RUNNING) == 0) continue;
    const int family = i->ifa_addr->sa_family;
    if (family == AF_INET) {
      lastReachable_ = true;
    } else if (family == AF_INET6) {
      // A link-local address alone reaches nothing beyond the cable.
      const auto* six = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
      if (!IN6_IS_ADDR_LINKLOCAL(&six->sin6_addr)) lastReachable_ = true;
    }
    if (lastReachable_) break;
  }
  ::freeifaddrs(list);
  return lastReachable_;
}

bool DesktopReportsConnectivity() {
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  // Available alone can mean a local network or a login page, hence the demand for full
  // connectivity.
  return monitor != nullptr && g_network_monitor_get_network_available(monitor) &&
         g_network_monitor_get_connectivity(monitor) == G_NETWORK_CONNECTIVITY_FULL;
}

void DesktopNetwork::Get(std::string_view url, ResponseCallback onResponse) {
  // An empty url asks for the connection check; with checkUrl set it becomes a normal request to
  // that address instead.
  if (url.empty() && settings_.checkUrl.empty()) {
    // The game's connection check, answered by the desktop without asking
    // any host.
    HttpResponse answer;
    if (!settings_.offline && DesktopReportsConnectivity()) {
      answer.status = 204;
    } else {
      answer.error = "the desktop reports no network connection";
    }
    Log::Debug("network: connection check: ", answer.status == 204 ? "connected" : answer.error);
    // Answers known at once are posted too, so the callback does not run inside Get.
    if (onResponse) link_->replies->Post([onResponse = std::move(onResponse), answer] { onResponse(answer); });
    return;
  }
  const std::string address(url.empty() ? std::string_view(settings_.checkUrl) : url);
  // A malformed address is not answered here; it goes on to the thread, where HttpGet parses it
  // again and reports the reason.
  const Address parsed = ParseAddress(address);
  // An offline machine answers at once instead of waiting for a lookup to fail.
  if (parsed.ok && !IsLoopbackHost(parsed.host) && !IsReachable()) {
    HttpResponse offline;
    offline.error = "no network connection";
    Log::Debug("network: GET ", address, ": ", offline.error);
    if (onResponse) {
      link_->replies->Post([onResponse = std::move(onResponse), offline] { onResponse(offline); });
    }
    return;
  }
  // The thread holds copies and a share of link_, not this, since nothing joins it. mutable lets
  // it move onResponse into the posted reply.
  std::thread([link = link_, address, onResponse = std::move(onResponse),
               timeout = settings_.timeoutSeconds, limit = settings_.maxBodyBytes]() mutable {
    HttpResponse response = HttpGet(address, timeout, limit);
    Log::Debug("network: GET ", address, ": ", response.status, " ", response.error);
    // Taken after the request, so the destructor does not wait for the network; held while
    // posting, so replies cannot be cleared in between.
    std::lock_guard lock(link->mutex);
    if (link->replies == nullptr || !onResponse) return;
    link->replies->Post([onResponse = std::move(onResponse), response = std::move(response)] {
      onResponse(response);
    });
  }).detach();
}

}  // namespace tinto
