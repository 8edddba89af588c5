// A world: one node tree with its canvas root, the registry of singleton
// components, the list of live components the frame loop walks, and the
// queue of nodes and components to destroy at the end of the frame. Each
// Host owns one world, so every test builds a fresh one.
#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/vec.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_runner.h"

namespace tinto {

class Host;

class World {
 public:
  // The root is the canvas: a rect of canvasSize with its lower-left corner
  // at (0, 0), so world coordinates are canvas layout units. host is what
  // components reach as host(); runner schedules their routines and forgets
  // what goes away (both are the Host that owns the world).
  World(Host* host, SceneRunner* runner, Vec2 canvasSize = {1080.0f, 1920.0f});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // Destroys every node; components get OnDestroy.
  ~World();

  Host* host() const { return host_; }
  SceneRunner* runner() const { return runner_; }
  Node* root() const { return root_.get(); }
  Node* CreateNode(std::string_view name, Node* parent = nullptr);

  // ---- lookup over the whole tree (the root included)

  Node* Find(std::string_view name, bool includeInactive = true) const;
  std::vector<Node*> FindAllWithTag(std::string_view tag, bool includeInactive = true) const;
  template <typename T>
  T* FindComponent(bool includeInactive = true) const {
    return root_->GetComponentInChildren<T>(includeInactive);
  }

  // ---- singletons (see SingletonComponent)

  Component* RegisteredSingleton(std::type_index type) const;
  // Registers unless another one of the type is registered; true if it did.
  bool RegisterSingleton(std::type_index type, Component* instance);
  void UnregisterSingleton(std::type_index type, const Component* instance);

  // ---- what the frame loop uses

  // Starts every active component that has not started yet, in attach order;
  // components attached during a Start are started in the same call.
  void StartPending();
  void UpdateAll();
  void FixedUpdateAll();
  // Layout components, then the cached rects of the whole active tree.
  void LayoutAll();
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();
  // Takes the destruction of nodes and components marked since the last call.
  void FlushDestroyed();

  size_t componentCount() const { return live_.size(); }

 private:
  friend class Node;
  friend class NodeCopier;
  friend class Component;

  void Register(Component* component);
  // Attach work, Awake, and OnEnable when the component is active.
  void Wake(Component* component);
  void QueueDestroy(Node* node);
  void QueueDestroy(Component* component);
  void DestroyNow(Node* node);
  void ForgetComponent(Component* component);
  // OnDisable and OnDestroy, then off every list; the caller frees it.
  void Retire(Component* component);
  template <typename Fn>
  void ForEachActive(Fn&& fn);

  Host* host_;
  SceneRunner* runner_;
  std::unique_ptr<Node> root_;
  // Every attached component, in attach order; entries of destroyed ones are
  // nulled and squeezed out at the end of the frame, so walking is safe.
  std::vector<Component*> live_;
  std::vector<Component*> pendingStart_;
  std::vector<Node*> destroyNodes_;
  std::vector<Component*> destroyComponents_;
  std::vector<Node*> flushNodes_;
  std::vector<Component*> flushComponents_;
  std::unordered_map<std::type_index, Component*> singletons_;
  size_t liveHoles_ = 0;
  bool tearingDown_ = false;
};

}  // namespace tinto
