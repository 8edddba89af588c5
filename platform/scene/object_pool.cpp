// ObjectPool: copies of a template handed out and taken back.
#include "platform/scene/object_pool.h"

#include "platform/core/log.h"

namespace tinto {

ObjectPool::ObjectPool(Node* templateObject, int initialSize, Node* parent)
    : template_(templateObject), parent_(parent) {
  for (int i = 0; i < initialSize; ++i) {
    if (Node* item = CreateItem()) item->SetActive(false);
  }
}

ObjectPool::~ObjectPool() {
  for (const NodeRef& ref : items_) {
    if (Node* item = ref.get()) item->pool_ = nullptr;
  }
}

Node* ObjectPool::CreatePoolContainer(Node* containerParent) {
  if (!containerParent) {
    Log::Warning("CreatePoolContainer: no parent given");
    return nullptr;
  }
  return containerParent->CreateChild("pool_container");
}

Node* ObjectPool::CreateItem() {
  Node* templ = template_.get();
  Node* container = parent_.get();
  if (!templ || templ->destroyed()) {
    Log::Error("ObjectPool: the template is gone; no item can be made");
    return nullptr;
  }
  // Gaps are closed once they are half the list, so a pool whose items keep
  // being destroyed from outside does not grow without end.
  if (gone_ >= 32 && gone_ * 2 >= items_.size()) Compact();
  Node* item = Instantiate(templ, container);
  item->pool_ = this;
  item->poolSlot_ = items_.size();
  items_.emplace_back(item);
  if (!item->activeSelf()) waiting_.Insert(item->poolSlot_);
  return item;
}

void ObjectPool::Compact() {
  std::vector<NodeRef> kept;
  kept.reserve(items_.size() - gone_);
  waiting_.Clear();
  for (const NodeRef& ref : items_) {
    Node* item = ref.get();
    if (!item) continue;
    item->poolSlot_ = kept.size();
    if (!item->activeSelf()) waiting_.Insert(item->poolSlot_);
    kept.push_back(ref);
  }
  items_ = std::move(kept);
  gone_ = 0;
}

void ObjectPool::ItemSwitched(size_t slot, bool active) {
  if (active) {
    waiting_.Erase(slot);
  } else {
    waiting_.Insert(slot);
  }
}

void ObjectPool::ItemDestroyed(size_t slot) {
  Log::Warning("ObjectPool: an item was destroyed outside the pool; it is dropped");
  items_[slot] = NodeRef();
  waiting_.Erase(slot);
  ++gone_;
}

Node* ObjectPool::GetObject() {
  for (size_t slot = waiting_.Lowest(); slot != IndexSet::npos; slot = waiting_.Lowest()) {
    ++itemsLookedAt_;
    if (Node* item = items_[slot].get()) {
      item->SetActive(true);
      return item;
    }
    // Freed without a word: the world was torn down under the pool.
    waiting_.Erase(slot);
  }
  Node* item = CreateItem();
  if (item) item->SetActive(true);
  return item;
}

Node* ObjectPool::GetObject(Node* parent) {
  Node* item = GetObject();
  if (item) item->SetParent(parent, false);
  return item;
}

void ObjectPool::ReturnObjectToPool(Node* obj) {
  if (!obj || obj->destroyed()) return;
  obj->SetActive(false);
  if (Node* container = parent_.get()) obj->SetParent(container, false);
}

// Newest first: handed-out items sit at the end of their lists in creation
// order, so each one is taken from the end of its parent's children.
void ObjectPool::ReturnAllObjectsToPool() {
  for (size_t slot = items_.size(); slot-- > 0;) ReturnObjectToPool(items_[slot].get());
}

void ObjectPool::DestroyAllObjects() {
  for (const NodeRef& ref : items_) {
    if (Node* item = ref.get()) {
      item->pool_ = nullptr;
      item->Destroy();
    }
  }
  items_.clear();
  waiting_.Clear();
  gone_ = 0;
}

std::vector<Node*> ObjectPool::instantiatedObjects() const {
  std::vector<Node*> out;
  out.reserve(items_.size() - gone_);
  for (const NodeRef& ref : items_) {
    if (Node* item = ref.get()) out.push_back(item);
  }
  return out;
}

}  // namespace tinto
