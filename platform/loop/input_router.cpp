// Pointer routing: hit testing, press / drag / click targets per pointer,
// and key listeners. The rules are written at the top of input.h.
#include "platform/loop/input_router.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tinto {

namespace {

// Inactive or disabled components count as not handling the bit, so the search in FindHandlerNode
// passes over them to a sibling component or an ancestor.
bool Handles(const Component* c, uint32_t bit) {
  return (c->pointerFlags() & bit) != 0 && c->isActiveAndEnabled();
}

// Calls fn on every active component of the node that implements I.
template <typename I, typename Fn>
void Deliver(Node* node, uint32_t bit, Fn&& fn) {
  // Targets can be null, cleared by Forget or never found, so callers need no check of their own.
  if (!node || node->destroyed()) return;
  const auto& components = node->components();
  // Walks by index and reads the size again on each pass, because a handler may add components to
  // this node and move the list. Handles is asked just before each call, so a component that an
  // earlier handler disabled is skipped.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!Handles(c, bit)) continue;
    if (auto* handler = dynamic_cast<I*>(c)) fn(*handler);
  }
}

}  // namespace

Node* FindHandlerNode(Node* start, uint32_t interfaceBit, Component** component) {
  for (Node* n = start; n; n = n->parent()) {
    // A destroyed node is passed over, but its ancestors are still asked.
    if (n->destroyed()) continue;
    for (const auto& c : n->components()) {
      if (Handles(c.get(), interfaceBit)) {
        if (component) *component = c.get();
        return n;
      }
    }
  }
  if (component) *component = nullptr;
  return nullptr;
}

// ---- hit testing

Node* InputRouter::Raycast(Vec2 screen) const {
  Node* root = world_.root();
  // Input runs before layout in a frame, so rects may have changed since the last pass. They are
  // refreshed from the root down, each parent before its children.
  root->rect.RefreshFromParent();
  return RaycastFrom(root, screen);
}

// Children are drawn after their parent and later siblings after earlier
// ones, so the search goes from the last child back and ends at the node.
Node* InputRouter::RaycastFrom(Node* node, Vec2 screen) const {
  if (!node->activeInHierarchy() || node->destroyed()) return nullptr;
  node->rect.RefreshFromParent();
  bool takes = false;
  for (const auto& c : node->components()) {
    if (!c->isActiveAndEnabled()) continue;
    switch (c->hitRule()) {
      // Blocks the node too, even when a component before this one takes pointers.
      case Component::HitRule::BlockSubtree: return nullptr;
      case Component::HitRule::ClipToRect:
        // Outside a clipping rect the whole subtree is out of reach. Without one, a child that
        // sticks out of its parent can still be hit, since the node's own rect is tested only
        // after its children.
        if (!node->rect.ContainsScreenPoint(screen)) return nullptr;
        break;
      case Component::HitRule::None: break;
    }
    takes = takes || c->TakesPointers();
  }
  const auto& children = node->children();
  for (size_t i = children.size(); i-- > 0;) {
    if (Node* hit = RaycastFrom(children[i].get(), screen)) return hit;
  }
  return takes && node->rect.ContainsScreenPoint(screen) ? node : nullptr;
}

// ---- events

void InputRouter::Process(double time) {
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
  // Events that handlers queue while this runs land in the other list and wait for the next call,
  // so the loop never walks a list that grows.
  processing_.swap(queue_);
  for (const RawEvent& e : processing_) {
    switch (e.type) {
      case RawEvent::Type::Down: Down(e, time); break;
      case RawEvent::Type::Move: Move(e); break;
      case RawEvent::Type::Up: Up(e, false); break;
      case RawEvent::Type::Cancel: Up(e, true); break;
      case RawEvent::Type::Scroll: Scroll(e); break;
      case RawEvent::Type::Key: Key(e); break;
      case RawEvent::Type::Drop: Drop(e); break;
    }
  }
  processing_.clear();
}

// The result points into pointers_, so it is good only until the list changes. Look it up again
// after calling handlers.
InputRouter::Pointer* InputRouter::FindPointer(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Fills what the stored pointer knows; hitNode, delta and cancelled are left for the caller to
// set.
PointerEvent InputRouter::MakeEvent(const Pointer& p) const {
  PointerEvent e;
  e.pointerId = p.id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.pressTarget = p.pressTarget;
  e.dragging = p.dragging;
  e.pressTime = p.pressTime;
  return e;
}

void InputRouter::Down(const RawEvent& e, double time) {
  // A second down for a pointer that is still down means its up was lost.
  if (FindPointer(e.pointerId)) {
    RawEvent cancel = e;
    Up(cancel, true);
  }
  // Cast after the cancel above, so the new press sees whatever its handlers changed.
  Node* hit = Raycast(e.position);
  Pointer p;
  p.id = e.pointerId;
  p.pressPosition = e.position;
  p.position = e.position;
  p.pressTime = time;
  p.pressTarget = FindHandlerNode(hit, kPointerDown);
  p.clickTarget = FindHandlerNode(hit, kPointerClick);
  // A node that only handles clicks still becomes the press target. It gets no OnPointerDown, but
  // can receive the up or cancel later.
  if (!p.pressTarget) p.pressTarget = p.clickTarget;
  p.dragTarget = FindHandlerNode(hit, kDrag);
  // Stored before any handler runs, so Forget can clear the targets if OnPointerDown removes a
  // node.
  pointers_.push_back(p);
  touches_.push_back({p.id, p.position, p.pressPosition, TouchPhase::Began});

  PointerEvent ev = MakeEvent(p);
  ev.hitNode = hit;
  Deliver<IPointerDownHandler>(p.pressTarget, kPointerDown,
                               [&](IPointerDownHandler& h) { h.OnPointerDown(ev); });
}

void InputRouter::Move(const RawEvent& e) {
  Pointer* p = FindPointer(e.pointerId);
  if (!p) return;
  const Vec2 delta = e.position - p->position;
  p->position = e.position;
  for (Touch& t : touches_) {
    if (t.pointerId == p->id) {
      t.position = e.position;
      // A touch that went down in this same batch keeps Began, or readers of touches() would miss
      // its start.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
  }

  // Measured from the press point, not from the last move. With a threshold of 10, a press at
  // (0,0) moved to (6,0) and then (6,8) is 10 away and starts the drag. OnBeginDrag and the OnDrag
  // after it both get the delta (0,8); the first 6 units are not reported.
  if (!p->dragging && p->dragTarget &&
      Vec2::Distance(p->position, p->pressPosition) >= dragThreshold) {
    p->dragging = true;
    // Never set back for this pointer, so dragging back to the press point gives no click.
    p->eligibleForClick = false;
    PointerEvent begin = MakeEvent(*p);
    begin.delta = delta;
    Node* dragTarget = p->dragTarget;
    Deliver<IBeginDragHandler>(dragTarget, kBeginDrag,
                               [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
    // The press belongs to the dragging node now; a button under it lets go.
    p = FindPointer(e.pointerId);
    if (p && p->pressTarget && p->pressTarget != p->dragTarget) {
      // Cleared before the call so that Up does not send a second OnPointerUp. The event gets the
      // old target back by hand, since MakeEvent now reads null.
      Node* released = std::exchange(p->pressTarget, nullptr);
      PointerEvent up = MakeEvent(*p);
      up.pressTarget = released;
      Deliver<IPointerUpHandler>(released, kPointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
    }
  }
  p = FindPointer(e.pointerId);
  if (p && p->dragging && p->dragTarget) {
    PointerEvent drag = MakeEvent(*p);
    drag.delta = delta;
    Deliver<IDragHandler>(p->dragTarget, kDrag, [&](IDragHandler& h) { h.OnDrag(drag); });
  }
}

void InputRouter::Up(const RawEvent& e, bool cancelled) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [&](const Pointer& p) { return p.id == e.pointerId; });
  if (it == pointers_.end()) return;
  // Take the pointer off the lists first: handlers may start new presses.
  Pointer p = *it;
  pointers_.erase(it);
  std::erase_if(touches_, [&](const Touch& t) { return t.pointerId == p.id; });
  // A cancel carries no usable position, so the last known one stays.
  if (!cancelled) p.position = e.position;

  PointerEvent ev = MakeEvent(p);
  ev.cancelled = cancelled;
  // Cast before the handlers run, so the hit is what lay under the pointer at release.
  Node* hit = cancelled ? nullptr : Raycast(p.position);
  ev.hitNode = hit;

  if (p.pressTarget) {
    // Only a cancel handler on the press target itself counts, not one on an ancestor. Without it
    // the node gets OnPointerUp with cancelled set, so a pressed look can still be undone.
    const bool cancelHandler = cancelled && FindHandlerNode(p.pressTarget, kPointerCancel) == p.pressTarget;
    if (cancelHandler) {
      Deliver<IPointerCancelHandler>(p.pressTarget, kPointerCancel,
                                     [&](IPointerCancelHandler& h) { h.OnPointerCancel(ev); });
    } else {
      Deliver<IPointerUpHandler>(p.pressTarget, kPointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
    }
  }
  // Compares click nodes, not hit nodes: pressing a button's label and releasing on its icon is
  // still a click on the button.
  if (!cancelled && p.eligibleForClick && p.clickTarget &&
      FindHandlerNode(hit, kPointerClick) == p.clickTarget) {
    Deliver<IPointerClickHandler>(p.clickTarget, kPointerClick,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(ev); });
  }
  // Sent for a cancelled drag as well, after the up and with cancelled set.
  if (p.dragging && p.dragTarget) {
    Deliver<IEndDragHandler>(p.dragTarget, kEndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(ev); });
  }
}

bool InputRouter::TapReaches(const Node* node) const {
  if (!node || !node->activeInHierarchy()) return false;
  // A hit on a descendant counts, because the walk up from it meets node. A hit on an ancestor or
  // a covering sibling does not.
  for (const Node* hit = Raycast(node->rect.WorldRect().center()); hit; hit = hit->parent()) {
    if (hit == node) return true;
  }
  return false;
}

void InputRouter::Scroll(const RawEvent& e) {
  Node* hit = Raycast(e.position);
  Node* target = FindHandlerNode(hit, kScroll);
  if (!target) return;
  PointerEvent ev;
  ev.position = e.position;
  ev.scrollDelta = e.scroll;
  ev.hitNode = hit;
  Deliver<IScrollHandler>(target, kScroll, [&](IScrollHandler& h) { h.OnScroll(ev); });
}

void InputRouter::CancelAll() {
  // Up erases the entry before it calls handlers, so each pass shortens the list. Queued events
  // stay; a later move or up for a cancelled pointer finds nothing and is ignored.
  while (!pointers_.empty()) {
    RawEvent cancel;
    cancel.type = RawEvent::Type::Cancel;
    cancel.pointerId = pointers_.front().id;
    Up(cancel, true);
  }
}

// ---- keys

int InputRouter::AddKeyListener(Component* owner, std::function<void(const KeyEvent&)> fn) {
  const int id = nextKeyListenerId_++;
  keyListeners_.push_back({id, owner, std::move(fn)});
  return id;
}

void InputRouter::RemoveKeyListener(int id) {
  for (auto& l : keyListeners_) {
    // Emptied, not erased: a listener may call this from inside Key, whose loop relies on the list
    // not shrinking. Key erases the empty entries when its loop is done.
    if (l.id == id) l.fn = nullptr;
  }
}

void InputRouter::Key(const RawEvent& e) {
  KeyEvent ev{e.key};
  // Listeners added during this event lie past the count and first hear the next one.
  const size_t count = keyListeners_.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied: a listener may add listeners and move the list.
    auto fn = keyListeners_[i].fn;
    Component* owner = keyListeners_[i].owner;
    // fn is tested first because Forget empties it when the owner goes away, and the owner pointer
    // left in the entry must not be followed.
    if (!fn || (owner && !owner->isActiveAndEnabled())) continue;
    fn(ev);
  }
  std::erase_if(keyListeners_, [](const KeyListener& l) { return !l.fn; });
}

// ---- dropped files

void InputRouter::AddDropListener(Component* owner, std::function<void(const std::string&)> fn) {
  dropListeners_.push_back({owner, std::move(fn)});
}

void InputRouter::Drop(const RawEvent& e) {
  // Works as Key does, with the path carried in the event's key field.
  const size_t count = dropListeners_.size();
  for (size_t i = 0; i < count; ++i) {
    auto fn = dropListeners_[i].fn;
    Component* owner = dropListeners_[i].owner;
    if (!fn || (owner && !owner->isActiveAndEnabled())) continue;
    fn(e.key);
  }
  std::erase_if(dropListeners_, [](const DropListener& l) { return !l.fn; });
}

// ---- forgetting

void InputRouter::Forget(const Component* component) {
  for (auto& l : keyListeners_) {
    if (l.owner == component) l.fn = nullptr;
  }
  for (auto& l : dropListeners_) {
    if (l.owner == component) l.fn = nullptr;
  }
}

void InputRouter::Forget(const Node* node) {
  // The pointer itself stays down with its targets cleared, so its later up still takes it off the
  // lists. Pointers hold nodes, not components, which is why the other overload leaves them alone.
  for (Pointer& p : pointers_) {
    if (p.pressTarget == node) p.pressTarget = nullptr;
    if (p.clickTarget == node) p.clickTarget = nullptr;
    if (p.dragTarget == node) p.dragTarget = nullptr;
  }
}

}  // namespace tinto
