// ObjectPool keeps copies of one template node for reuse, so lists, grid
// lines and palette swatches are not created and destroyed over and over.
// An item is either handed out (active, under whatever parent the caller
// chose) or waiting (inactive, under the pool's container). The pool hands
// out its waiting items in creation order and makes a new copy only when
// every item is out. Pools only grow; DestroyAllObjects is the one way
// items go away. An item destroyed by someone else is dropped from the list
// (and logged) instead of being handed out again.
#pragma once

#include <vector>

#include "platform/scene/node.h"

namespace tinto {

class ObjectPool {
 public:
  // Makes initialSize copies of templateObject under parent, each inactive.
  ObjectPool(Node* templateObject, int initialSize, Node* parent);

  // A new empty node named "pool_container" under containerParent.
  static Node* CreatePoolContainer(Node* containerParent);

  Node* GetObject();
  // As GetObject(), then moved under parent without keeping its world position.
  Node* GetObject(Node* parent);
  // The handed-out item's component of type T (null if it has none).
  template <typename T>
  T* GetObject() {
    Node* item = GetObject();
    return item ? item->GetComponent<T>() : nullptr;
  }
  template <typename T>
  T* GetObject(Node* parent) {
    Node* item = GetObject(parent);
    return item ? item->GetComponent<T>() : nullptr;
  }

  // Deactivates obj and moves it under this pool's container. It stays in
  // the list of the pool that made it.
  void ReturnObjectToPool(Node* obj);
  void ReturnAllObjectsToPool();
  void DestroyAllObjects();

  // Every item this pool made that still exists, in creation order.
  std::vector<Node*> instantiatedObjects() const;
  size_t size() const { return items_.size(); }
  Node* parent() const { return parent_.get(); }
  Node* templateObject() const { return template_.get(); }

 private:
  Node* CreateItem();
  void DropDestroyed();

  NodeRef template_;
  NodeRef parent_;
  std::vector<NodeRef> items_;
};

}  // namespace tinto
