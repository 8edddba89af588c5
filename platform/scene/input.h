// Pointer and key input as components see it.
//
// The backend (or TestHost) reports raw pointers to the Host: down, move, up,
// cancel, each with a pointer id and a screen position in layout units of the
// canvas (y up). The InputRouter turns them into events for components:
//
//   down        the topmost active node that takes pointers under the point
//               is hit; the nearest node from it upwards with a pointer-down
//               handler gets OnPointerDown (the press target; when none has
//               one, the nearest click handler becomes the press target);
//               the nearest node with a drag handler becomes the drag target.
//   move        once the pointer is further than the Host's dragThreshold
//               from where it went down, the drag target gets OnBeginDrag,
//               then OnDrag on every move. When the press target is not the
//               drag target it gets OnPointerUp at that moment and will not
//               be clicked (a drag on a Button inside a ScrollView scrolls).
//   up          the press target gets OnPointerUp; if no drag began and the
//               pointer is released over the press target (or a child of
//               it), the click handler there gets OnPointerClick; a drag
//               target that began dragging gets OnEndDrag.
//   cancel      like up, but nothing is clicked and the press target gets
//               OnPointerCancel when it has that handler (else OnPointerUp);
//               event.cancelled is set.
//   scroll      the nearest scroll handler under the point gets OnScroll.
//
// A node takes pointers when one of its components says so (a graphic with
// raycastTarget, or any component implementing a pointer interface). Inactive
// nodes, disabled components, subtrees outside a Mask's rectangle and
// subtrees under an AlphaGroup with blocksRaycasts off are never hit.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/vec.h"

namespace tinto {

class Node;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // current screen position, layout units, y up
  Vec2 delta;          // movement since the previous event of this pointer
  Vec2 pressPosition;  // where the pointer went down
  Vec2 scrollDelta;    // scroll events only; y > 0 scrolls the content up
  Node* pressTarget = nullptr;
  Node* hitNode = nullptr;  // what is under the pointer now (may be null)
  bool dragging = false;
  bool cancelled = false;
  double pressTime = 0.0;  // frame time when the pointer went down
};

struct KeyEvent {
  std::string key;  // "Escape" for Esc and the phone's back key
};

enum class TouchPhase { Began, Moved, Stationary };

// A pointer that is currently down.
struct Touch {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  TouchPhase phase = TouchPhase::Began;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};
class IPointerCancelHandler {
 public:
  virtual ~IPointerCancelHandler() = default;
  virtual void OnPointerCancel(const PointerEvent& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEvent& event) = 0;
};

// Bits telling which of the interfaces above a component class implements.
enum PointerInterface : uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerCancel = 1u << 3,
  kBeginDrag = 1u << 4,
  kDrag = 1u << 5,
  kEndDrag = 1u << 6,
  kScroll = 1u << 7,
};

template <typename T>
constexpr uint32_t PointerInterfacesOf() {
  return (std::is_base_of_v<IPointerDownHandler, T> ? kPointerDown : 0u) |
         (std::is_base_of_v<IPointerUpHandler, T> ? kPointerUp : 0u) |
         (std::is_base_of_v<IPointerClickHandler, T> ? kPointerClick : 0u) |
         (std::is_base_of_v<IPointerCancelHandler, T> ? kPointerCancel : 0u) |
         (std::is_base_of_v<IBeginDragHandler, T> ? kBeginDrag : 0u) |
         (std::is_base_of_v<IDragHandler, T> ? kDrag : 0u) |
         (std::is_base_of_v<IEndDragHandler, T> ? kEndDrag : 0u) |
         (std::is_base_of_v<IScrollHandler, T> ? kScroll : 0u);
}

}  // namespace tinto
