// The network for tests: reachable unless told otherwise; GET answers with
// the response configured for the address, or with `defaultResponse`. When
// unreachable every GET fails with status 0.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/device/network.h"
#include "platform/testing/fake_replies.h"

namespace tinto {

class FakeNetwork final : public Network {
 public:
  bool IsReachable() const override { return reachable; }
  void Get(std::string_view url, ResponseCallback onResponse) override {
    requests.emplace_back(url);
    HttpResponse answer;
    if (!reachable) {
      answer.error = "no network";
    } else if (auto it = responses.find(std::string(url)); it != responses.end()) {
      answer = it->second;
    } else {
      answer = defaultResponse;
    }
    if (onResponse) replies.Send([onResponse = std::move(onResponse), answer] { onResponse(answer); });
  }

  // Configuration.
  bool reachable = true;
  std::map<std::string, HttpResponse> responses;
  HttpResponse defaultResponse{200, "<html><body>fake page</body></html>", ""};
  FakeReplies replies;

  // What the game did.
  std::vector<std::string> requests;
};

}  // namespace tinto
