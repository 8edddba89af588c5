// Components: the behaviour attached to a node. The engine calls the hooks
// below; a component overrides the ones it needs.
//
//   Awake        once, as soon as the component is attached (also for clones)
//   OnEnable     when the component becomes active (enabled, node active in
//                the hierarchy) and OnDisable when it stops being active
//   Start        once, at the start of the first frame in which it is active
//   Update       every frame while active
//   FixedUpdate  every 0.02 s tick while active
//   OnLayout     in the frame's layout pass, for components that place nodes
//   OnDestroy    when the destruction takes effect (end of the frame)
//   OnPause(bool), OnFocus(bool), OnQuit   notices from the Host
//
// Every concrete component class names itself with TINTO_COMPONENT(Type)
// at the top of its body; this gives it the Clone that Instantiate uses
// (a copy made with the class's copy constructor). Copying a component copies
// its fields and its enabled flag only: node, routines and lifecycle state
// belong to the original.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "platform/scene/routine.h"

namespace tinto {

class Node;
class World;
class Host;
class Component;

// The originals of a cloned subtree mapped to their copies. A component whose
// fields point at nodes or components inside its own subtree remaps them in
// RemapReferences, so a copy points into the copy; pointers to anything
// outside the subtree are left as they are.
class CloneMap {
 public:
  void Add(const Node* original, Node* copy) { nodes_[original] = copy; }
  void Add(const Component* original, Component* copy) { components_[original] = copy; }
  Node* Find(const Node* original) const;
  Component* Find(const Component* original) const;

  void Remap(Node*& node) const {
    if (Node* copy = Find(node)) node = copy;
  }
  template <typename T>
    requires std::is_base_of_v<Component, T>
  void Remap(T*& component) const {
    if (Component* copy = Find(static_cast<const Component*>(component)))
      component = static_cast<T*>(copy);
  }

 private:
  std::unordered_map<const Node*, Node*> nodes_;
  std::unordered_map<const Component*, Component*> components_;
};

class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_), pointerFlags_(other.pointerFlags_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual std::unique_ptr<Component> Clone() const = 0;
  // Called on a fresh copy, before its Awake; see CloneMap.
  virtual void RemapReferences(const CloneMap& map) { (void)map; }

  Node* node() const { return node_; }
  World* world() const;
  Host* host() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, attached, not being destroyed, and its node active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Removes the component at the end of the frame. Its routines stop now
  // and it gets no further Update or FixedUpdate.
  void Destroy();
  bool destroyed() const { return destroyPending_; }

  // Starts a routine owned by this component. It runs at once up to its first
  // wait. A routine stops when it returns, on StopRoutine / StopAllRoutines,
  // when the component is destroyed, and when the component's node is
  // deactivated (disabling the component alone does not stop them). Starting
  // one while the node is inactive or the component is being destroyed is
  // refused (logged) and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  template <typename T>
  T* GetComponent() const;

  // Which pointer interfaces the class implements (bits of PointerInterface,
  // see platform/scene/input.h); set by AddComponent.
  uint32_t pointerFlags() const { return pointerFlags_; }
  // Whether the node takes pointers because of this component: a handler or
  // a graphic that is a raycast target.
  virtual bool TakesPointers() const { return pointerFlags_ != 0; }

  // How the component limits pointer hits in its node's subtree.
  enum class HitRule { None, ClipToRect, BlockSubtree };
  virtual HitRule hitRule() const { return HitRule::None; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnLayout() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool paused) { (void)paused; }
  virtual void OnFocus(bool focused) { (void)focused; }
  virtual void OnQuit() {}

  // Asks for OnLayout calls; layout components call it in their constructor.
  void ReceiveLayoutPass() { wantsLayout_ = true; }

 private:
  friend class Node;
  friend class NodeCopier;
  friend class World;
  friend class Host;
  template <typename T>
  friend class SingletonComponent;

  // Engine-side attach and detach work that subclasses must not forget to
  // chain (singleton registration).
  virtual void Attached() {}
  virtual void Detaching() {}

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeNotified_ = false;  // OnEnable sent, OnDisable not yet
  bool destroyPending_ = false;
  bool wantsLayout_ = false;
  bool queuedForDestroy_ = false;
  uint32_t pointerFlags_ = 0;
  size_t liveIndex_ = SIZE_MAX;  // slot in the world's list of live components
};

template <typename T>
class SingletonComponent;

// True when copies of a T are made as a T: the class has its own Clone (from
// TINTO_COMPONENT) or gets it from SingletonComponent<T>. A class that only
// inherits another component's Clone would be copied as that other class.
template <typename T>
inline constexpr bool kClonesAsItself =
    std::is_same_v<decltype(&T::Clone), std::unique_ptr<Component> (T::*)() const> ||
    std::is_same_v<decltype(&T::Clone), std::unique_ptr<Component> (SingletonComponent<T>::*)() const>;

// Gives a component class its Clone. Put it first in the class body; what
// follows it is public.
#define TINTO_COMPONENT(Type)                                    \
 public:                                                         \
  std::unique_ptr<::tinto::Component> Clone() const override {   \
    return std::make_unique<Type>(*this);                        \
  }

}  // namespace tinto

// Component::GetComponent is defined with the node; every user of a
// component gets it this way.
#include "platform/scene/node.h"
