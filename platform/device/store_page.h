// Opening an address outside the game: the app's store page (in the browser
// on desktop).
#pragma once

#include <string_view>

namespace tinto {

class StorePage {
 public:
  virtual ~StorePage() = default;
  virtual void OpenUrl(std::string_view url) = 0;
};

}  // namespace tinto
