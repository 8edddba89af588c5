// Component basics: enabling, destruction, routines, and the clone map.
#include "platform/scene/component.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tinto {

// Null means the node is outside the cloned subtree; Remap then leaves the pointer as it is.
Node* CloneMap::Find(const Node* original) const {
  auto it = nodes_.find(original);
  return it == nodes_.end() ? nullptr : it->second;
}

Component* CloneMap::Find(const Component* original) const {
  auto it = components_.find(original);
  return it == components_.end() ? nullptr : it->second;
}

namespace {

// The loop that runs the component's routines; null for a detached component.
SceneRunner* RunnerOf(const Node* node) { return node ? node->world()->runner() : nullptr; }

}  // namespace

Component::~Component() = default;

World* Component::world() const { return node_ ? node_->world() : nullptr; }

Host* Component::host() const { return node_ ? node_->host() : nullptr; }

bool Component::isActiveAndEnabled() const {
  return node_ && enabled_ && !destroyPending_ && node_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag is stored even when no hook can run yet, such as before Awake or on an inactive node.
  enabled_ = enabled;
  if (!awoken_ || destroyPending_ || !node_ || !node_->activeInHierarchy()) return;
  if (enabled && !activeNotified_) {
    // Set before the hook, so if OnEnable disables the component again, OnDisable still follows.
    // The flag keeps the two hooks strictly paired.
    activeNotified_ = true;
    OnEnable();
  } else if (!enabled && activeNotified_) {
    activeNotified_ = false;
    OnDisable();
  }
}

void Component::Destroy() {
  if (destroyPending_ || !node_) return;
  // Set before the routines stop, since StartRoutine refuses once it is set. It also makes a
  // second Destroy do nothing, so the component is queued once from here.
  destroyPending_ = true;
  StopAllRoutines();
  node_->world()->QueueDestroy(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  SceneRunner* runner = RunnerOf(node_);
  // The runner is tested first: it is null for a detached component, which keeps node_ from being
  // dereferenced when null.
  if (!runner || destroyPending_ || !node_->activeInHierarchy()) {
    Log::Warning("StartRoutine: a component on '", node_ ? node_->name : std::string("?"),
                 "' is inactive or destroyed; the routine does not run");
    return {};
  }
  return runner->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  // Without a node there is no runner, and the call does nothing.
  if (SceneRunner* runner = RunnerOf(node_)) runner->StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (SceneRunner* runner = RunnerOf(node_)) runner->StopAllRoutines(this);
}

}  // namespace tinto
