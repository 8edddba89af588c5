// Opening an address in the desktop's browser through xdg-open. Only plain
// web addresses (http:// and https:// with a host) and an app's page in the
// software center (appstream://ID, what GNOME Software and Discover open)
// are opened; anything else
// (file://, javascript:, something that looks like an option) is refused and
// logged, because xdg-open would hand it to whatever program claims it. A
// headless run logs the address instead of opening it.
#pragma once

#include <string_view>

#include "platform/device/store_page.h"

namespace tinto {

// Whether the address is one the store page may open: http or https, a host,
// no spaces or control characters, at most 2048 bytes.
bool IsOpenableWebAddress(std::string_view url);
// Whether the address is an app's page in the desktop's software center:
// "appstream://" and an application id (letters, digits, '.', '-', '_').
bool IsSoftwareCenterAddress(std::string_view url);

class DesktopStorePage final : public StorePage {
 public:
  explicit DesktopStorePage(bool headless) : headless_(headless) {}
  void OpenUrl(std::string_view url) override;

 private:
  bool headless_;
};

}  // namespace tinto
