// The permission list parser and the deferred answers of DesktopPermissions.
#include "platform/sdl/desktop_permissions.h"

#include <string>

#include "platform/core/log.h"

namespace tinto {

// Turns the refusal setting into a set and answers permission requests from it through the reply
// queue. For "Camera, ,mic" the parser adds the camera, passes over the blank entry and warns
// about "mic".
std::set<Permission> ParsePermissionList(std::string_view list) {
  std::set<Permission> result;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string name;
    for (char c : list.substr(0, comma)) {
      if (c == ' ' || c == '\t') continue;
      name.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    if (name == "camera") {
      result.insert(Permission::Camera);
    } else if (name == "storage") {
      result.insert(Permission::Storage);
    } else if (!name.empty()) {
      Log::Warning("permissions: unknown permission \"", name, "\" ignored");
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return result;
}

void DesktopPermissions::Request(Permission permission, AnswerCallback onAnswer) {
  if (!onAnswer) return;
  // Decided now and carried by value; only the delivery waits. Without a callback nothing is
  // posted.
  const bool granted = Has(permission);
  replies_.Post([onAnswer = std::move(onAnswer), granted] { onAnswer(granted); });
}

}  // namespace tinto
