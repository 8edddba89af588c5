// ObjectPool keeps copies of one template node for reuse, so lists, grid
// lines and palette swatches are not created and destroyed over and over.
// An item is either handed out (active, under whatever parent the caller
// chose) or waiting (inactive, under the pool's container). The pool hands
// out its waiting items in creation order and makes a new copy only when
// every item is out. Pools only grow; DestroyAllObjects is the one way
// items go away. An item destroyed by someone else is dropped from the list
// (and logged) instead of being handed out again.
//
// Handing out costs the same in a pool of ten items or of a hundred
// thousand: each item tells its pool when it is switched on or off (by the
// pool or by anyone else, a burst that hides itself at the end of its
// animation included) or destroyed, and the pool keeps the waiting ones in
// an IndexSet by creation slot, so the first waiting item is found without
// looking at the others.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/index_set.h"
#include "platform/scene/node.h"

namespace tinto {

class ObjectPool {
 public:
  // Makes initialSize copies of templateObject under parent, each inactive.
  ObjectPool(Node* templateObject, int initialSize, Node* parent);
  // Items live on in the tree; they just stop reporting to this pool.
  ~ObjectPool();
  // Items point at their pool, so a pool stays where it was made.
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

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
  size_t size() const { return items_.size() - gone_; }
  Node* parent() const { return parent_.get(); }
  Node* templateObject() const { return template_.get(); }
  // How many items GetObject has looked at over the pool's life: the pool's
  // own measure of its work, one per hand-out whatever the pool's size.
  uint64_t itemsLookedAt() const { return itemsLookedAt_; }

 private:
  friend class Node;
  void ItemSwitched(size_t slot, bool active);
  void ItemDestroyed(size_t slot);
  Node* CreateItem();
  // Closes the gaps destroyed items left, keeping creation order.
  void Compact();

  NodeRef template_;
  NodeRef parent_;
  // Creation slots; a destroyed item leaves an empty reference until Compact.
  std::vector<NodeRef> items_;
  size_t gone_ = 0;
  // Slots of the items that are switched off.
  IndexSet waiting_;
  uint64_t itemsLookedAt_ = 0;
};

}  // namespace tinto
