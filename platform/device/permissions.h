// Runtime permissions for the camera and the shared storage (the gallery).
#pragma once

#include <functional>

namespace tinto {

enum class Permission { Camera, Storage };

class Permissions {
 public:
  using AnswerCallback = std::function<void(bool granted)>;

  virtual ~Permissions() = default;
  virtual bool Has(Permission permission) const = 0;
  // Asks the player when needed; the callback gets the answer (see
  // device_services.h for when callbacks run).
  virtual void Request(Permission permission, AnswerCallback onAnswer) = 0;
};

}  // namespace tinto
