// Turns raw pointers, wheel steps and keys into component events; the rules
// are written at the top of platform/scene/input.h. The Host queues raw input
// as it arrives and hands it to the router in the frame's input phase.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec.h"
#include "platform/scene/input.h"

namespace tinto {

class Node;
class Component;
class World;

class InputRouter {
 public:
  struct RawEvent {
    enum class Type { Down, Move, Up, Cancel, Scroll, Key, Drop };
    Type type = Type::Move;
    int pointerId = 0;
    Vec2 position;
    Vec2 scroll;
    std::string key;  // Key: the key; Drop: the dropped file's path
  };

  explicit InputRouter(World& world) : world_(world) {}

  // Layout units a pointer must travel before a drag begins.
  float dragThreshold = 10.0f;

  void Queue(RawEvent event) { queue_.push_back(std::move(event)); }
  // Delivers every queued event in order. time is the frame time, recorded
  // as the press time of new pointers.
  void Process(double time);

  // The topmost active node under a screen point that takes pointers, or null.
  Node* Raycast(Vec2 screen) const;
  // Whether a tap on the center of node would reach it or a node inside it:
  // it is active and nothing that takes pointers lies over it there. Keys
  // that stand for a control use it, so a popup over the control stops the
  // key as it stops a tap.
  bool TapReaches(const Node* node) const;

  // Pointers that are down, in the order they went down.
  const std::vector<Touch>& touches() const { return touches_; }

  // Calls fn for every key event while owner lives (owner may be null: for
  // as long as the world lives). Returns an id for RemoveKeyListener.
  int AddKeyListener(Component* owner, std::function<void(const KeyEvent&)> fn);
  void RemoveKeyListener(int id);
  // Calls fn with the path of every file dropped on the window while owner
  // is active (owner may be null: for as long as the world lives).
  void AddDropListener(Component* owner, std::function<void(const std::string& path)> fn);
  // Drops whatever refers to a component or node that is going away.
  void Forget(const Component* component);
  void Forget(const Node* node);

  // Ends every pointer as a cancel (the app lost its pointers).
  void CancelAll();

 private:
  struct Pointer {
    int id = 0;
    Vec2 pressPosition;
    Vec2 position;
    double pressTime = 0.0;
    Node* pressTarget = nullptr;
    Node* clickTarget = nullptr;
    Node* dragTarget = nullptr;
    bool dragging = false;
    bool eligibleForClick = true;
    bool moved = false;
  };
  struct KeyListener {
    int id;
    Component* owner;
    std::function<void(const KeyEvent&)> fn;
  };

  void Down(const RawEvent& e, double time);
  void Move(const RawEvent& e);
  void Up(const RawEvent& e, bool cancelled);
  void Scroll(const RawEvent& e);
  void Key(const RawEvent& e);
  void Drop(const RawEvent& e);
  Pointer* FindPointer(int id);
  PointerEvent MakeEvent(const Pointer& p) const;
  Node* RaycastFrom(Node* node, Vec2 screen) const;

  World& world_;
  std::vector<RawEvent> queue_;
  std::vector<RawEvent> processing_;
  std::vector<Pointer> pointers_;
  std::vector<Touch> touches_;
  std::vector<KeyListener> keyListeners_;
  struct DropListener {
    Component* owner;
    std::function<void(const std::string&)> fn;
  };
  std::vector<DropListener> dropListeners_;
  int nextKeyListenerId_ = 1;
};

// The nearest node from start upwards (start included) with a component
// implementing the interface bit, and that component; nulls when none.
Node* FindHandlerNode(Node* start, uint32_t interfaceBit, Component** component = nullptr);

}  // namespace tinto
