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
  Node* item = Instantiate(templ, container);
  items_.emplace_back(item);
  return item;
}

void ObjectPool::DropDestroyed() {
  const size_t before = items_.size();
  std::erase_if(items_, [](const NodeRef& ref) { return !ref || ref->destroyed(); });
  if (items_.size() != before) {
    Log::Warning("ObjectPool: ", before - items_.size(), " item(s) were destroyed outside the pool");
  }
}

Node* ObjectPool::GetObject() {
  DropDestroyed();
  for (const NodeRef& ref : items_) {
    Node* item = ref.get();
    if (!item->activeSelf()) {
      item->SetActive(true);
      return item;
    }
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

void ObjectPool::ReturnAllObjectsToPool() {
  DropDestroyed();
  for (const NodeRef& ref : items_) ReturnObjectToPool(ref.get());
}

void ObjectPool::DestroyAllObjects() {
  for (const NodeRef& ref : items_) {
    if (Node* item = ref.get()) item->Destroy();
  }
  items_.clear();
}

std::vector<Node*> ObjectPool::instantiatedObjects() const {
  std::vector<Node*> out;
  out.reserve(items_.size());
  for (const NodeRef& ref : items_) {
    if (Node* item = ref.get(); item && !item->destroyed()) out.push_back(item);
  }
  return out;
}

}  // namespace tinto
