// The fake permissions' answers.
#include "platform/testing/fake_permissions.h"

namespace tinto {

// Answers permission checks from granted_, where a permission without an entry counts as granted,
// and lets Request turn a refusal into a grant if Refuse allowed it.
bool FakePermissions::Has(Permission permission) const {
  auto it = granted_.find(permission);
  return it == granted_.end() || it->second;
}

void FakePermissions::Request(Permission permission, AnswerCallback onAnswer) {
  requests.push_back(permission);
  if (!Has(permission)) {
    auto it = grantOnRequest_.find(permission);
    if (it != grantOnRequest_.end() && it->second) granted_[permission] = true;
  }
  // Settled before sending, so a deferred reply reports the state at request time even if Grant or
  // Refuse runs before delivery.
  const bool answer = Has(permission);
  if (onAnswer) replies.Send([onAnswer = std::move(onAnswer), answer] { onAnswer(answer); });
}

void FakePermissions::Refuse(Permission permission, bool grantOnRequest) {
  granted_[permission] = false;
  grantOnRequest_[permission] = grantOnRequest;
}

void FakePermissions::Grant(Permission permission) { granted_[permission] = true; }

}  // namespace tinto
