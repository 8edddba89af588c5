// The network: whether it is reachable, and a plain HTTP GET.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tinto {

struct HttpResponse {
  // The HTTP status code; 0 when no answer arrived (error says why).
  int status = 0;
  std::string body;
  std::string error;
};

class Network {
 public:
  using ResponseCallback = std::function<void(const HttpResponse&)>;

  virtual ~Network() = default;
  // Whether the device has a network connection at all (not whether a host answers).
  virtual bool IsReachable() const = 0;
  // Fetches the address; the callback runs on the main thread when the answer
  // (or the failure) arrives.
  virtual void Get(std::string_view url, ResponseCallback onResponse) = 0;
};

}  // namespace tinto
