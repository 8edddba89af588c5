// A store page opener for tests: it records the addresses.
#pragma once

#include <string>
#include <vector>

#include "platform/device/store_page.h"

namespace tinto {

class FakeStorePage final : public StorePage {
 public:
  void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }
  std::vector<std::string> openedUrls;
};

}  // namespace tinto
