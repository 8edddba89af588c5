// The world's registries and the passes the frame loop runs over them.
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/core/log.h"

namespace tinto {

// Owns the node tree and takes its components through their life: Register lists a component in
// live_ and pendingStart_, Wake delivers Awake and OnEnable, StartPending delivers Start, and only
// started components reach Update and FixedUpdate. Destruction has two phases: QueueDestroy just
// records the request, and FlushDestroyed later sends the callbacks and frees the memory. Between
// flushes live_ keeps its positions, with the entries of destroyed components nulled instead of
// erased, so the passes can walk it by index while callbacks add components.
World::World(Host* host, SceneRunner* runner, Vec2 canvasSize) : host_(host), runner_(runner) {
  root_ = std::unique_ptr<Node>(new Node(this, "Canvas"));
  root_->rect.anchorMin = {0.0f, 0.0f};
  root_->rect.anchorMax = {0.0f, 0.0f};
  root_->rect.pivot = {0.0f, 0.0f};
  root_->rect.sizeDelta = canvasSize;
}

World::~World() {
  tearingDown_ = true;
  // Every component hears OnDestroy while the whole tree still exists.
  std::vector<Component*> all;
  root_->GetComponentsInChildren<Component>(true, all);
  for (Component* c : live_) {
    if (c && c->destroyPending_ && c->awoken_) all.push_back(c);
  }
  for (Component* c : all) {
    // Skips components that never woke, and also one that was gathered twice, since its first
    // visit cleared awoken_.
    if (!c->awoken_) continue;
    c->awoken_ = false;
    c->destroyPending_ = true;
    if (c->activeNotified_) {
      c->activeNotified_ = false;
      c->OnDisable();
    }
    c->OnDestroy();
    c->Detaching();
  }
  // Frees the tree explicitly while the lists and the singleton map still exist. Left to member
  // destruction, those would go first, as they are declared after root_, and a destructor reaching
  // back into the world would find them gone.
  root_.reset();
}

Node* World::CreateNode(std::string_view name, Node* parent) {
  return (parent ? parent : root_.get())->CreateChild(std::string(name));
}

// ---- lookup

Node* World::Find(std::string_view name, bool includeInactive) const {
  if (root_->name == name) return root_.get();
  return root_->Find(name, includeInactive);
}

std::vector<Node*> World::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<Node*> out;
  root_->FindAllWithTag(tag, out, includeInactive);
  return out;
}

// ---- singletons

Component* World::RegisteredSingleton(std::type_index type) const {
  auto it = singletons_.find(type);
  return it == singletons_.end() ? nullptr : it->second;
}

// The first instance wins: emplace leaves an existing entry alone. Registering the same instance
// again still returns true.
bool World::RegisterSingleton(std::type_index type, Component* instance) {
  auto [it, inserted] = singletons_.emplace(type, instance);
  return inserted || it->second == instance;
}

void World::UnregisterSingleton(std::type_index type, const Component* instance) {
  auto it = singletons_.find(type);
  // The instance must match, so a component that lost the registration cannot remove the winner's
  // entry when it goes away.
  if (it != singletons_.end() && it->second == instance) singletons_.erase(it);
}

// ---- component list

void World::Register(Component* component) {
  // The index is the slot about to be filled, which lets ForgetComponent clear it without
  // searching the list.
  component->liveIndex_ = live_.size();
  live_.push_back(component);
  pendingStart_.push_back(component);
}

void World::Wake(Component* c) {
  c->Attached();
  c->awoken_ = true;
  c->Awake();
  // Asked after Awake, which may have changed the active state or already led to OnEnable.
  // activeNotified_ pairs each OnEnable with one later OnDisable.
  if (c->isActiveAndEnabled() && !c->activeNotified_) {
    c->activeNotified_ = true;
    c->OnEnable();
  }
}

void World::ForgetComponent(Component* c) {
  // A component already forgotten has index SIZE_MAX and fails the bounds test, so its hole is not
  // counted twice.
  if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
    live_[c->liveIndex_] = nullptr;
    ++liveHoles_;
  }
  c->liveIndex_ = SIZE_MAX;
  // StartPending nulls the slot of whatever it starts, so only components that have not started
  // need this linear search.
  if (!c->started_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, (Component*)nullptr);
  if (c->queuedForDestroy_) {
    std::replace(destroyComponents_.begin(), destroyComponents_.end(), c, (Component*)nullptr);
  }
  if (runner_) {
    runner_->StopAllRoutines(c);
    runner_->Forget(c);
  }
}

template <typename Fn>
void World::ForEachActive(Fn&& fn) {
  // Components attached during the walk wait for the next pass.
  const size_t count = live_.size();
  // Walks by index because a callback may attach components and make live_ reallocate. State is
  // tested just before each call, so a component disabled earlier in the pass is skipped in that
  // same pass.
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) fn(c);
  }
}

void World::StartPending() {
  // The size is read again each round, which is how components attached by a Start get theirs in
  // this call.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    if (c->destroyPending_) {
      pendingStart_[i] = nullptr;
      continue;
    }
    // An inactive component keeps its slot and is tried again on the next call.
    if (!c->isActiveAndEnabled()) continue;
    pendingStart_[i] = nullptr;
    c->started_ = true;
    c->Start();
  }
  std::erase(pendingStart_, nullptr);
}

void World::UpdateAll() {
  ForEachActive([](Component* c) { c->Update(); });
}

void World::FixedUpdateAll() {
  ForEachActive([](Component* c) { c->FixedUpdate(); });
}

namespace {
// Goes parent first, because each rect is derived from its parent's. Subtrees under an inactive
// child are skipped and keep the rects they had.
void RefreshRects(const Node* node) {
  node->rect.RefreshFromParent();
  for (const auto& child : node->children()) {
    if (child->activeInHierarchy()) RefreshRects(child.get());
  }
}
}  // namespace

void World::LayoutAll() {
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    // Layout does not wait for Start. It runs before RefreshRects so that the cached rects include
    // what OnLayout changed.
    if (c && c->wantsLayout_ && c->isActiveAndEnabled()) c->OnLayout();
  }
  RefreshRects(root_.get());
}

void World::NotifyPause(bool paused) {
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    // Only the node has to be active: a disabled component, or one not started yet, still hears
    // the pause. Focus and quit follow the same rule.
    if (c && !c->destroyPending_ && c->node_->activeInHierarchy()) c->OnPause(paused);
  }
}

void World::NotifyFocus(bool focused) {
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && !c->destroyPending_ && c->node_->activeInHierarchy()) c->OnFocus(focused);
  }
}

void World::NotifyQuit() {
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && !c->destroyPending_ && c->node_->activeInHierarchy()) c->OnQuit();
  }
}

// ---- destruction

void World::QueueDestroy(Node* node) { destroyNodes_.push_back(node); }

void World::QueueDestroy(Component* component) {
  component->queuedForDestroy_ = true;
  destroyComponents_.push_back(component);
}

// Each flag is cleared before its callback, so a nested call cannot deliver the same event twice.
// A component that never woke gets no OnDestroy but still leaves the lists.
void World::Retire(Component* c) {
  if (c->activeNotified_) {
    c->activeNotified_ = false;
    c->OnDisable();
  }
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
    c->Detaching();
  }
  ForgetComponent(c);
}

// Retires the node's own components before those of its children. Nothing is freed here; the
// objects stay in their lists until the caller erases the node.
void World::DestroyNow(Node* node) {
  for (size_t i = 0; i < node->components_.size(); ++i) {
    Retire(node->components_[i].get());
  }
  for (size_t i = 0; i < node->children_.size(); ++i) DestroyNow(node->children_[i].get());
  if (runner_) runner_->Forget(node);
}

// The lists are swapped with scratch lists the world keeps, so a frame that
// destroys something reuses both lists' storage instead of allocating anew.
void World::FlushDestroyed() {
  std::vector<Component*>& components = flushComponents_;
  std::vector<Node*>& nodes = flushNodes_;
  // Repeats until both queues are empty, so whatever an OnDestroy queues goes in the same flush.
  // After the swap such requests land in the emptied member list, not in the one being walked.
  while (!destroyComponents_.empty() || !destroyNodes_.empty()) {
    components.swap(destroyComponents_);
    for (Component* c : components) {
      if (!c) continue;
      c->queuedForDestroy_ = false;
      Node* owner = c->node_;
      Retire(c);
      auto& list = owner->components_;
      list.erase(std::find_if(list.begin(), list.end(),
                              [c](const std::unique_ptr<Component>& p) { return p.get() == c; }));
    }
    components.clear();

    nodes.swap(destroyNodes_);
    // A node under a node that is itself being destroyed goes with it.
    for (Node* n : nodes) {
      if (!n->parent_->destroyPending_) DestroyNow(n);
    }
    for (Node* n : nodes) {
      if (n->parent_->destroyPending_) continue;
      auto& siblings = n->parent_->children_;
      siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                  [n](const std::unique_ptr<Node>& p) { return p.get() == n; }));
    }
    nodes.clear();
  }
  if (liveHoles_ == 0) return;
  std::erase(live_, nullptr);
  // Squeezing out holes shifts later entries, so the stored indices must follow: in [A, null, C],
  // C moves from 2 to 1.
  for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
  liveHoles_ = 0;
}

}  // namespace tinto
