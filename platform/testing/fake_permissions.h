// Permissions for tests: granted unless a test refuses them, and a refused
// permission can be set to be granted (or not) when the game asks.
#pragma once

#include <map>
#include <vector>

#include "platform/device/permissions.h"
#include "platform/testing/fake_replies.h"

namespace tinto {

class FakePermissions final : public Permissions {
 public:
  bool Has(Permission permission) const override;
  void Request(Permission permission, AnswerCallback onAnswer) override;

  // Not granted now; grantOnRequest says whether asking grants it.
  void Refuse(Permission permission, bool grantOnRequest = false);
  void Grant(Permission permission);

  FakeReplies replies;
  std::vector<Permission> requests;

 private:
  std::map<Permission, bool> granted_;
  std::map<Permission, bool> grantOnRequest_;
};

}  // namespace tinto
