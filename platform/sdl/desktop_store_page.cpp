// The address check and the xdg-open call behind DesktopStorePage.
#include "platform/sdl/desktop_store_page.h"

#include <string>

#include "platform/core/log.h"
#include "platform/sdl/desktop_process.h"

namespace tinto {
namespace {

constexpr size_t kMaxAddressBytes = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableWebAddress(std::string_view url) {
  if (url.empty() || url.size() > kMaxAddressBytes) return false;
  for (char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fail the
    // control-character test; as unsigned it passes.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  const size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // Credentials in an address ("http://bank@evil") only serve to mislead.
  if (authority.find('@') != std::string_view::npos) return false;
  // "a.org:80" gives "a.org", no colon keeps the whole authority, and ":80" leaves an empty host,
  // which is refused.
  const size_t colon = authority.rfind(':');
  const std::string_view host = authority.substr(0, colon);
  return !host.empty() && host.front() != '-' && host.front() != '.';
}

bool IsSoftwareCenterAddress(std::string_view url) {
  constexpr std::string_view kScheme = "appstream://";
  // The scheme is matched case-sensitively here. Refusing a bare scheme keeps id.front() valid
  // below, and the 256 bytes include the scheme's 12, leaving 244 for the id.
  if (!url.starts_with(kScheme) || url.size() == kScheme.size() || url.size() > 256) return false;
  const std::string_view id = url.substr(kScheme.size());
  if (id.front() == '-' || id.front() == '.') return false;
  for (char c : id) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

void DesktopStorePage::OpenUrl(std::string_view url) {
  if (!IsOpenableWebAddress(url) && !IsSoftwareCenterAddress(url)) {
    Log::Warning("store page: refused to open \"", url, "\" (not an http, https or appstream address)");
    return;
  }
  // Tested after the address check, so a headless run logs the same refusals as a windowed one.
  if (headless_) {
    Log::Info("store page: would open ", url, " (headless run)");
    return;
  }
  std::string error;
  if (!StartProgram("xdg-open", {std::string(url)}, error)) {
    Log::Warning("store page: ", error);
    return;
  }
  Log::Debug("store page: opening ", url);
}

}  // namespace tinto
