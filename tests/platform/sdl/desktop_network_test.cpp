// The desktop network's GET against a tiny HTTP server on 127.0.0.1: answers
// of every shape, a refused connection, a server that never answers, and the
// delivery of the answer on the main thread through the reply queue.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdl/desktop_network.h"

namespace tinto {
namespace {

// Serves one canned answer to every connection, after reading the request,
// and closes; or, when holding, keeps the connection open after the answer
// (an empty answer: never answers at all).
class TinyHttpServer {
 public:
  // The port is left at zero, so the system picks a free one and getsockname reads it back. The
  // socket already listens when the constructor returns, so a client may connect before the thread
  // first polls.
  explicit TinyHttpServer(std::string answer, bool hold = false)
      : answer_(std::move(answer)), hold_(hold) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_, 4), 0);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the listener is ready and all members are constructed, including those
    // declared after the thread.
    thread_ = std::thread([this] { Serve(); });
  }
  // The flag ends each waiting loop of the thread within one short slice. The join comes before
  // the close, so the thread never polls a descriptor that is already closed.
  ~TinyHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy taken under the lock, because the server thread replaces the text with each
  // connection. It is empty until a first request has been read.
  std::string request() const {
    std::lock_guard lock(mutex_);
    return request_;
  }

 private:
  // Polls in slices of 20 ms instead of blocking, so that a stop is noticed even when no client
  // ever comes. False means only that the server is stopping.
  bool Wait(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  // Handles one connection at a time, so a held connection keeps later clients waiting until the
  // server is destroyed.
  void Serve() {
    while (Wait(listener_)) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string received;
      char buffer[1024];
      // The blank line that ends the headers may be split between two reads, so the search runs
      // over everything received and not just the last piece.
      while (received.find("\r\n\r\n") == std::string::npos && Wait(client)) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, size_t(n));
      }
      {
        // Stored before the answer is sent, so a client that has its answer finds its own request
        // here.
        std::lock_guard lock(mutex_);
        request_ = received;
      }
      ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      while (hold_ && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::close(client);
    }
  }

  std::string answer_;
  bool hold_;
  int listener_ = -1;
  int port_ = 0;
  // Set by the destroying thread while the server thread reads it, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string request_;
};

// An answer counts only when it is complete. "cut short" promises 100 bytes and delivers 9, so
// status and body are dropped and only the error is left. A 404 is a complete answer and no error.
TEST(DesktopNetwork, ReadsEveryShapeOfAnswer) {
  struct Case {
    const char* name;
    std::string answer;
    int status;
    std::string body;
    bool error;
  };
  const Case cases[] = {
      {"page", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200, "hello", false},
      {"no length, closed", "HTTP/1.0 200 OK\r\n\r\n<html>hi</html>", 200, "<html>hi</html>", false},
      {"empty 204", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", false},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", 404, "not found", false},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
       200, "abcde", false},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this", 0, "", true},
      {"broken chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc", 0, "", true},
      {"not http", "SSH-2.0-OpenSSH\r\n\r\n", 0, "", true},
      {"silent close", "", 0, "", true},
  };
  for (const Case& c : cases) {
    TinyHttpServer server(c.answer);
    // The limit of 1024 bytes is above every body in the table, so no case fails for its size.
    const HttpResponse response = HttpGet(server.url("/check?x=1"), 5.0, 1024);
    EXPECT_EQ(response.status, c.status) << c.name << ": " << response.error;
    EXPECT_EQ(response.body, c.body) << c.name;
    EXPECT_EQ(!response.error.empty(), c.error) << c.name << ": " << response.error;
    // The request says HTTP/1.0 even though most of the canned answers are 1.1, and the query goes
    // out with the path unchanged.
    EXPECT_TRUE(server.request().starts_with("GET /check?x=1 HTTP/1.0\r\n")) << server.request();
    EXPECT_NE(server.request().find("Host: 127.0.0.1:"), std::string::npos) << server.request();
  }
}

// The held connection never closes by itself, so the end must come from the headers: a 204 has no
// body, and a length of 4 is reached after "done". A client waiting for the close would run into
// its timeout.
TEST(DesktopNetwork, EndsAtTheLastByteEvenWhenTheServerKeepsTheConnection) {
  for (const char* answer : {"HTTP/1.1 204 No Content\r\n\r\n",
                             "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone"}) {
    TinyHttpServer server(answer, /*hold=*/true);
    const HttpResponse response = HttpGet(server.url(), 5.0, 1024);
    EXPECT_GE(response.status, 200) << answer << response.error;
    EXPECT_TRUE(response.error.empty()) << answer << response.error;
  }
}

// A cut body keeps its status and its first 100 bytes, so an error text does not always come with
// status 0.
TEST(DesktopNetwork, CutsABodyOverTheLimitAndSaysSo) {
  TinyHttpServer server("HTTP/1.1 200 OK\r\n\r\n" + std::string(5000, 'x'));
  const HttpResponse response = HttpGet(server.url(), 5.0, 100);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, std::string(100, 'x'));
  EXPECT_NE(response.error.find("cut"), std::string::npos) << response.error;
}

TEST(DesktopNetwork, FailsWithoutAnAnswer) {
  // A port that was free a moment ago: nothing listens there.
  int port = 0;
  {
    // Binding to port zero yields a free port. Closing the probe leaves that port without a
    // listener, so a connection to it is refused.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    ::close(probe);
  }
  const HttpResponse refused = HttpGet("http://127.0.0.1:" + std::to_string(port) + "/", 5.0, 1024);
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.error.find("refused"), std::string::npos) << refused.error;

  // The request is read but no byte comes back and the connection stays open, so only the client's
  // limit of 0.3 seconds can end the call.
  TinyHttpServer silent("", /*hold=*/true);
  const HttpResponse timedOut = HttpGet(silent.url(), 0.3, 1024);
  EXPECT_EQ(timedOut.status, 0);
  EXPECT_NE(timedOut.error.find("timed out"), std::string::npos) << timedOut.error;

  // Headers that never say where the body ends, on a connection kept open: a timeout too.
  TinyHttpServer endless("HTTP/1.1 200 OK\r\n\r\nstart of a bo", /*hold=*/true);
  // The 200 and part of the body do arrive. Without a length only the close would mark the end, so
  // the timeout discards both and reports status 0.
  const HttpResponse unfinished = HttpGet(endless.url(), 0.3, 1024);
  EXPECT_EQ(unfinished.status, 0);
  EXPECT_NE(unfinished.error.find("timed out"), std::string::npos) << unfinished.error;

  // Each address fails for its own reason: a scheme other than http (twice), no host, a port above
  // 65535, and a space in the path.
  for (const char* bad : {"https://example.com/", "ftp://example.com/", "http://:80/",
                          "http://127.0.0.1:99999/", "http://127.0.0.1/a b"}) {
    const HttpResponse refusedAddress = HttpGet(bad, 5.0, 1024);
    EXPECT_EQ(refusedAddress.status, 0) << bad;
    EXPECT_FALSE(refusedAddress.error.empty()) << bad;
  }
}

// Drains the queue until the callback has run, giving up after a generous wait.
bool DrainUntil(DesktopReplyQueue& replies, const bool& done) {
  // Gives up after about ten seconds, 2000 rounds of 5 ms. The callback runs inside Drain on this
  // same thread, so the flag needs no lock.
  for (int i = 0; i < 2000 && !done; ++i) {
    replies.Drain();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done;
}

TEST(DesktopNetwork, AnswersOnTheMainThreadFromALaterDrain) {
  TinyHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  // Declared before the network that uses it, and so destroyed after it.
  DesktopReplyQueue replies;
  DesktopNetworkSettings settings;
  settings.checkUrl = server.url("/generate_204");
  DesktopNetwork network(replies, settings);

  bool done = false;
  std::optional<HttpResponse> answer;
  std::thread::id answeredOn;
  // An empty address fetches the configured check address.
  network.Get("", [&](const HttpResponse& r) {
    answer = r;
    answeredOn = std::this_thread::get_id();
    done = true;
  });
  EXPECT_FALSE(done) << "the answer must not come from inside the call";
  ASSERT_TRUE(DrainUntil(replies, done));
  // The callback has to run on the thread that drains the queue, not on one that fetched the
  // answer.
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "ok");
  EXPECT_TRUE(server.request().starts_with("GET /generate_204 ")) << server.request();
}

// Unless an address is configured, the game's check asks no host: the
// desktop's own network status answers, on the first drain (no request is
// waited for), and an offline machine is offline whatever the desktop says.
TEST(DesktopNetwork, TheGamesCheckAsksNoHostUnlessAnAddressIsSet) {
  for (const bool offline : {false, true}) {
    DesktopReplyQueue replies;
    DesktopNetworkSettings settings;
    settings.offline = offline;
    ASSERT_TRUE(settings.checkUrl.empty());
    DesktopNetwork network(replies, settings);
    bool done = false;
    HttpResponse answer;
    network.Get("", [&](const HttpResponse& r) {
      answer = r;
      done = true;
    });
    EXPECT_FALSE(done) << "the answer must not come from inside the call";
    // A single drain with no sleep before it must deliver the one reply, which shows that nothing
    // was waited for.
    EXPECT_EQ(replies.Drain(), 1);
    ASSERT_TRUE(done);
    // The expected answer depends on the machine running the test, so it is asked of the same
    // function. The offline setting wins over it: 204 when connected, otherwise 0 with an error
    // text.
    const bool connected = !offline && DesktopReportsConnectivity();
    EXPECT_EQ(answer.status, connected ? 204 : 0) << offline;
    EXPECT_EQ(answer.error.empty(), connected) << answer.error;
  }
}

TEST(DesktopNetwork, OfflineAnswersAtOnceWithoutTouchingTheNetwork) {
  DesktopReplyQueue replies;
  DesktopNetworkSettings settings;
  settings.offline = true;
  DesktopNetwork network(replies, settings);
  EXPECT_FALSE(network.IsReachable());

  bool done = false;
  HttpResponse answer;
  // Being offline also covers an address given in full. It still answers through the queue, so
  // callers see the same order as with a real request.
  network.Get("http://example.com/", [&](const HttpResponse& r) {
    answer = r;
    done = true;
  });
  EXPECT_FALSE(done);
  EXPECT_EQ(replies.Drain(), 1);
  ASSERT_TRUE(done);
  EXPECT_EQ(answer.status, 0);
  EXPECT_FALSE(answer.error.empty());
}

}  // namespace
}  // namespace tinto
