// The start-up check of a component's references; see wiring_check.h.
#include "platform/core/wiring_check.h"

#include "platform/core/log.h"

namespace tinto {

void WiringCheck::MissingRequired(std::string_view name) {
  missing_.push_back(std::string(owner_) + "." + std::string(name));
  Log::Error(owner_, ": required reference '", name,
             "' is not set by the screen configuration; what uses it is skipped");
}

void WiringCheck::MissingOptional(std::string_view name) {
  Log::Debug(owner_, ": optional reference '", name, "' is not set (optional)");
}

}  // namespace tinto
