// The node tree. A node has a name, a tag, an own active flag (and the
// effective one: active when it and all its parents are), a parent, ordered
// children, a rect layout, a local scale, a local rotation and components.
//
// Ownership: a node owns its children and its components. Everything else
// holds plain pointers to nodes that outlive it, or a NodeRef where that is
// not certain. Destroy() takes effect at the end of the frame: until then the
// node stays in the tree (lookups skip it), so iterating over children and
// components is always safe.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/vec.h"
#include "platform/scene/input.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_layout.h"

namespace tinto {

class World;
class Host;
class ObjectPool;

class Node {
 public:
  std::string name;
  std::string tag;
  RectLayout rect{this};
  Vec3 localScale{1.0f, 1.0f, 1.0f};
  // Degrees about the screen axis, counter-clockwise (y is up), around the pivot.
  float localRotation = 0.0f;

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  World* world() const { return world_; }
  Host* host() const;

  // ---- tree

  Node* parent() const { return parent_; }
  // Moves the node under a new parent, at the end of its children. With
  // keepWorld the world position, scale and rotation stay where they are;
  // without it the layout values are kept. A null parent means the world's
  // root; moving a node under itself or one of its descendants, or moving a
  // node that is being destroyed, is refused (logged).
  void SetParent(Node* parent, bool keepWorld = true);
  // A new active child at the end of the children.
  Node* CreateChild(std::string childName);

  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  int GetSiblingIndex() const;
  // Clamped to the children's range, so 100 means "last" in a short list.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Node* ancestor) const;  // true for the node itself too

  // ---- activation

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // ---- destruction

  // Marks the node and its subtree for destruction at the end of the frame.
  // The root cannot be destroyed.
  void Destroy();
  bool destroyed() const { return destroyPending_; }
  // A weak reference that reads null once the node is gone.
  class NodeRef Ref();

  // ---- components

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  // This node and its descendants in tree order; inactive nodes only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
  // This node or the nearest ancestor with one.
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // ---- lookup

  // The first descendant with this name, in tree order (not the node itself).
  Node* Find(std::string_view childName, bool includeInactive = true) const;
  // Every descendant with this tag, in tree order, this node included.
  void FindAllWithTag(std::string_view childTag, std::vector<Node*>& out,
                      bool includeInactive = true) const;

  // ---- positions

  // The pivot's position in the parent's local coordinates; z is kept per
  // node and only carried along.
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 position);
  // The pivot's position in world (canvas) coordinates.
  Vec3 worldPosition() const;
  void SetWorldPosition(Vec3 position);
  // Product of the scales of this node and its parents.
  Vec2 lossyScale() const;
  // Sum of the rotations of this node and its parents, in degrees; a
  // mirrored parent turns the ones below it the other way.
  float worldRotation() const;
  // Sets localRotation so that worldRotation() reads this.
  void SetWorldRotation(float degrees);

 private:
  friend class World;
  friend class NodeRef;
  friend class NodeCopier;
  friend class ObjectPool;
  Node(World* world, std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  void MarkDestroyed();
  template <typename T>
  static void Collect(const Node* node, bool includeInactive, std::vector<T*>& out);

  World* world_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  float z_ = 0.0f;
  std::shared_ptr<Node*> alive_;  // created on the first Ref()
  // The pool that made this node hears when it is switched on or off or
  // destroyed, so it can hand out a waiting item without looking at others.
  ObjectPool* pool_ = nullptr;
  size_t poolSlot_ = 0;
};

// A weak reference to a node; get() is null after the node was destroyed.
// The world lives on one thread, so get() only asks whether the node's token
// has expired instead of locking it: pools and lists call it for every item.
class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(Node* node);
  Node* get() const { return alive_.expired() ? nullptr : node_; }
  Node* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Node* node_ = nullptr;
  std::weak_ptr<Node*> alive_;
};

// A deep copy of a node, its subtree and their components, placed at the end
// of parent's children (the world's root when null). The copy's components
// remap references into the copied subtree, then get Awake at once and Start
// before their first frame. Destroyed nodes in the original are skipped.
Node* Instantiate(const Node* original, Node* parent, bool keepWorld = false);

// ---- templates

template <typename T, typename... Args>
T* Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  static_assert(kClonesAsItself<T>, "put TINTO_COMPONENT(ClassName) in the class, so its copies keep their type");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  raw->pointerFlags_ = PointerInterfacesOf<T>();
  AttachComponent(std::move(component));
  return raw;
}

template <typename T>
T* Node::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  }
  return nullptr;
}

template <typename T>
void Node::Collect(const Node* node, bool includeInactive, std::vector<T*>& out) {
  if (node->destroyPending_ || (!includeInactive && !node->activeInHierarchy_)) return;
  for (const auto& c : node->components_) {
    if (c->destroyPending_) continue;
    if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  }
  for (const auto& child : node->children_) Collect(child.get(), includeInactive, out);
}

template <typename T>
void Node::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
  Collect(this, includeInactive, out);
}

template <typename T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Collect(this, includeInactive, out);
  return out;
}

template <typename T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (destroyPending_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <typename T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (T* found = n->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace tinto
