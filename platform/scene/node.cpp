// Node tree operations: parenting, sibling order, activation, lookup,
// positions and deep copies.
#include "platform/scene/node.h"

#include <algorithm>
#include <iterator>

#include "platform/core/log.h"
#include "platform/scene/object_pool.h"
#include "platform/scene/world.h"

namespace tinto {

Node::Node(World* world, std::string nodeName) : name(std::move(nodeName)), world_(world) {}

Node::~Node() = default;

Host* Node::host() const { return world_ ? world_->host() : nullptr; }

// ---- tree

Node* Node::CreateChild(std::string childName) {
  // The constructor is private, so std::make_unique cannot reach it; the new pointer goes straight
  // into a unique_ptr instead.
  auto child = std::unique_ptr<Node>(new Node(world_, std::move(childName)));
  Node* raw = child.get();
  raw->parent_ = this;
  // The effective flag is copied directly because a new node has no components to notify. Under an
  // inactive parent the child starts inactive, though its own flag is on.
  raw->activeInHierarchy_ = activeInHierarchy_;
  children_.push_back(std::move(child));
  return raw;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n == ancestor) return true;
  }
  return false;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
  if (!newParent) newParent = world_->root();
  if (!parent_) {
    Log::Warning("SetParent: the root '", name, "' cannot be moved");
    return;
  }
  // IsChildOf is also true for the node itself, so this one test refuses both self-parenting and
  // cycles. A cycle would make every walk up the parents endless.
  if (destroyPending_ || newParent->world_ != world_ || newParent->IsChildOf(this)) {
    Log::Warning("SetParent: refused to move '", name, "' under '", newParent->name, "'");
    return;
  }
  // A node already under this parent keeps its place among its siblings.
  if (newParent == parent_) return;

  // Read before the move, since all three are worked out through the current parents.
  const Vec3 worldPos = worldPosition();
  const Vec2 worldScale = lossyScale();
  const float worldTurn = worldRotation();

  // Searched from the end: nodes that come and go (pooled items) are the
  // newest children, so taking them out is cheap even among thousands.
  auto& siblings = parent_->children_;
  auto found = std::find_if(siblings.rbegin(), siblings.rend(),
                            [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  // A reverse iterator's base is one past its element: when the last of three children is found,
  // base is the end and the step back gives index 2.
  auto it = std::prev(found.base());
  // Ownership is taken out before the slot is erased; erasing a filled slot would delete this node
  // in the middle of its own method.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));

  if (keepWorld) {
    // Dividing by the new parent's scale keeps the world scale: 2 under a parent scaled 4 becomes
    // 0.5 locally. An axis where the parent's scale is zero keeps its local value.
    const Vec2 parentScale = newParent->lossyScale();
    if (parentScale.x != 0.0f) localScale.x = worldScale.x / parentScale.x;
    if (parentScale.y != 0.0f) localScale.y = worldScale.y / parentScale.y;
    SetWorldRotation(worldTurn);
    SetWorldPosition(worldPos);
  }
  // Comes last, so OnEnable and OnDisable already see the new parent and the final placement.
  RefreshActive(newParent->activeInHierarchy_);
}

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return int(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int last = int(siblings.size()) - 1;
  // The list holds at least this node, so last is never below zero and the clamp range is valid.
  const int target = std::clamp(index, 0, last);
  const int current = GetSiblingIndex();
  if (target == current) return;
  auto from = siblings.begin() + current;
  auto to = siblings.begin() + target;
  if (target < current) {
    // Moves one entry and shifts those between: in A B C D, taking D from 3 to 1 gives A D B C.
    // The other branch goes the other way: A from 0 to 2 gives B C A D.
    std::rotate(to, from, from + 1);
  } else {
    std::rotate(from, from + 1, to + 1);
  }
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(int(parent_->children_.size()) - 1);
}

// ---- activation

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Before the notices: an OnEnable that takes from the same pool must not
  // be handed this node again.
  if (pool_) pool_->ItemSwitched(poolSlot_, active);
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Deactivation stops the routines of the subtree's components, as a
// hidden object's timers should not keep running behind the player's back.
void Node::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged effective state ends the walk here. Descendants depend on it, so they cannot have
  // changed either.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Indexed, with the size read again each round, because a callback may add components and
  // reallocate the vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyPending_ || !c->awoken_) continue;
    if (now && c->enabled_ && !c->activeNotified_) {
      // Set before the call, so a nested pass started by OnEnable does not send it twice. The flag
      // also pairs each OnDisable with an earlier OnEnable.
      c->activeNotified_ = true;
      c->OnEnable();
    } else if (!now) {
      if (c->activeNotified_) {
        c->activeNotified_ = false;
        c->OnDisable();
      }
      // Outside the inner test, so disabled components have their routines stopped too.
      c->StopAllRoutines();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
}

// ---- destruction

void Node::Destroy() {
  if (destroyPending_) return;
  if (!parent_) {
    Log::Warning("Destroy: the root '", name, "' cannot be destroyed");
    return;
  }
  MarkDestroyed();
  // Only the top node is queued; its descendants are marked but are freed through their owner.
  world_->QueueDestroy(this);
}

void Node::MarkDestroyed() {
  destroyPending_ = true;
  if (pool_) {
    pool_->ItemDestroyed(poolSlot_);
    // A child destroyed on its own is marked again when its parent goes. Clearing the pointer
    // keeps the pool from counting that slot as gone twice.
    pool_ = nullptr;
  }
  for (auto& c : components_) {
    c->destroyPending_ = true;
    c->StopAllRoutines();
  }
  for (auto& child : children_) child->MarkDestroyed();
}

NodeRef Node::Ref() { return NodeRef(this); }

NodeRef::NodeRef(Node* node) : node_(node) {
  if (!node) return;
  // The node holds the only strong pointer to the token and references hold weak ones, so they all
  // expire when the node is freed, not when it is marked.
  if (!node->alive_) node->alive_ = std::make_shared<Node*>(node);
  alive_ = node->alive_;
}

// ---- components

void Node::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The component is linked and owned before it is woken, so its callbacks can already reach the
  // node.
  raw->node_ = this;
  components_.push_back(std::move(component));
  world_->Register(raw);
  world_->Wake(raw);
}

// ---- lookup

Node* Node::Find(std::string_view childName, bool includeInactive) const {
  for (const auto& child : children_) {
    if (child->destroyPending_ || (!includeInactive && !child->activeInHierarchy_)) continue;
    if (child->name == childName) return child.get();
    // Depth first: a match deep under the first child wins over a direct second child.
    if (Node* found = child->Find(childName, includeInactive)) return found;
  }
  return nullptr;
}

void Node::FindAllWithTag(std::string_view childTag, std::vector<Node*>& out,
                          bool includeInactive) const {
  if (destroyPending_ || (!includeInactive && !activeInHierarchy_)) return;
  if (tag == childTag) out.push_back(const_cast<Node*>(this));
  for (const auto& child : children_) child->FindAllWithTag(childTag, out, includeInactive);
}

// ---- positions

Vec3 Node::localPosition() const { return Vec3(rect.positionInParent(), z_); }

void Node::SetLocalPosition(Vec3 position) {
  // Shifts the anchored position by the missing distance: anchored at 10, standing at 30 and
  // wanted at 50, it becomes 30.
  rect.anchoredPosition += position.xy() - rect.positionInParent();
  z_ = position.z;
}

Vec3 Node::worldPosition() const {
  float z = 0.0f;
  // Depth is a plain sum, untouched by scale or rotation.
  for (const Node* n = this; n; n = n->parent_) z += n->z_;
  return Vec3(rect.worldTransform().position, z);
}

void Node::SetWorldPosition(Vec3 position) {
  if (!parent_) {
    SetLocalPosition(position);
    return;
  }
  const float parentZ = parent_->worldPosition().z;
  SetLocalPosition(Vec3(parent_->rect.WorldToLocal(position.xy()), position.z - parentZ));
}

Vec2 Node::lossyScale() const { return rect.worldTransform().scale; }

float Node::worldRotation() const { return rect.worldTransform().rotation; }

void Node::SetWorldRotation(float degrees) {
  if (!parent_) {
    localRotation = degrees;
    return;
  }
  const WorldTransform& parentWorld = parent_->rect.worldTransform();
  // Mirrored means exactly one axis is negative. With the parent at 30 and 50 wanted, the local
  // turn is 20, or -20 when mirrored, as 30 - (-20) = 50.
  const bool mirrored = parentWorld.scale.x * parentWorld.scale.y < 0.0f;
  localRotation = mirrored ? parentWorld.rotation - degrees : degrees - parentWorld.rotation;
}

// ---- copies

// Builds the copy of a subtree with its components attached but not awake,
// so every reference can be remapped before any Awake runs.
class NodeCopier {
 public:
  struct Pending {
    Component* copy;
  };

  static Node* CopyTree(const Node* original, Node* parent, CloneMap& map,
                        std::vector<Pending>& pending) {
    Node* copy = parent->CreateChild(original->name);
    copy->tag = original->tag;
    copy->rect = original->rect;
    copy->localScale = original->localScale;
    copy->localRotation = original->localRotation;
    copy->z_ = original->z_;
    // The copy has no awake components yet, so this sends no notices.
    if (!original->activeSelf_) copy->SetActive(false);
    // Nodes and components both go into the map, so references to either can be redirected.
    map.Add(original, copy);
    for (const auto& c : original->components_) {
      if (c->destroyPending_) continue;
      std::unique_ptr<Component> clone = c->Clone();
      if (!clone) continue;
      clone->node_ = copy;
      map.Add(c.get(), clone.get());
      pending.push_back({clone.get()});
      // Added directly, since AttachComponent would wake it before the rest of the subtree exists.
      copy->components_.push_back(std::move(clone));
    }
    for (const auto& child : original->children_) {
      if (child->destroyPending_) continue;
      CopyTree(child.get(), copy, map, pending);
    }
    return copy;
  }

  static void Finish(World& world, const CloneMap& map, std::vector<Pending>& pending) {
    // Each pass finishes for the whole subtree before the next, so an Awake that follows a
    // reference to a later component finds the copy, already registered.
    for (auto& p : pending) p.copy->RemapReferences(map);
    for (auto& p : pending) world.Register(p.copy);
    for (auto& p : pending) world.Wake(p.copy);
  }
};

Node* Instantiate(const Node* original, Node* parent, bool keepWorld) {
  if (!original) return nullptr;
  World* world = original->world();
  if (!parent) parent = world->root();
  if (parent->world() != world) {
    Log::Warning("Instantiate: '", original->name, "' cannot be copied into another world");
    return nullptr;
  }

  CloneMap map;
  std::vector<NodeCopier::Pending> pending;
  Node* copy = NodeCopier::CopyTree(original, parent, map, pending);
  // Placed before Finish, so Awake sees the final position.
  if (keepWorld) {
    const Vec2 from = original->lossyScale();
    const Vec2 into = parent->lossyScale();
    if (into.x != 0.0f) copy->localScale.x = from.x / into.x;
    if (into.y != 0.0f) copy->localScale.y = from.y / into.y;
    copy->SetWorldRotation(original->worldRotation());
    copy->SetWorldPosition(original->worldPosition());
  }

  NodeCopier::Finish(*world, map, pending);
  return copy;
}

}  // namespace tinto
