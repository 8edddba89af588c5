// Desktop input turned into the engine's pointers and keys. The left mouse
// button is finger 0. A right-button drag holds two virtual fingers mirrored
// around the point where the button went down, and ctrl + wheel spreads or
// closes two virtual fingers around the cursor, so pinch-zoom works with a
// mouse. The plain wheel scrolls. Real touch fingers pass through as pointers.
// Esc and the phone back key are the key "Escape"; the other keys a desktop
// player expects get names of their own (DesktopKeyName). Positions are
// layout units of the reference canvas (y up), converted through the
// window's letterbox.
//
// PointerMapper holds the rules and knows nothing of SDL, so tests can feed it
// directly; SdlInput reads SDL events and calls it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vec.h"
#include "platform/sdl/sdl_window.h"

union SDL_Event;

namespace tinto {

struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, Scroll, Key, Drop };
  Type type = Type::PointerMove;
  int pointerId = 0;
  Vec2 position;    // layout units, y up
  Vec2 scroll;      // Scroll: layout units the content moves, y > 0 moves it up
  std::string key;  // Key: "Escape"; Drop: the dropped file's path

  bool operator==(const InputEvent&) const = default;
};

// The engine's name of a key pressed with these modifiers (SDL_Keycode and
// SDL_Keymod values), empty for a key the game does not use:
//   Escape          Esc, the phone's back key (the device back key's rules)
//   Back            Alt+Left, Backspace: the back button the screen shows
//   Fullscreen      F11, Alt+Enter (the window's own business)
//   ZoomIn, ZoomOut, ZoomReset   + (or =), -, 0
//   Left, Right, Up, Down        the arrows: pan the picture
//   NextColor, PreviousColor     Tab and Shift+Tab, ] and [, Page Down and Up
//   Bomb, Wand, Find             B, W, F: the power-ups
// repeatable tells whether holding the key down repeats it.
std::string DesktopKeyName(int32_t keycode, uint16_t modifiers, bool* repeatable = nullptr);
// A key as a script names it, "Escape", "F11", "Alt+Left", "Shift+Tab", to
// the engine's name; empty when it names no key the game uses.
std::string ScriptKeyName(std::string_view chord);

// Screen pixels a pointer must travel before a drag begins: small enough that
// a drag feels immediate with a mouse, large enough that a click with a shaky
// hand stays a click.
inline constexpr float kDesktopDragThresholdPixels = 6.0f;
// Layout units the plain wheel scrolls per notch.
inline constexpr float kWheelScrollUnits = 120.0f;

class PointerMapper {
 public:
  enum class Button { Left, Right, Middle };

  // Half the distance between the two virtual fingers when a pinch starts.
  float virtualFingerSpread = 200.0f;
  // Closest the virtual fingers may come, so the pinch never inverts.
  float minimumVirtualSpread = 20.0f;
  // Spread factor per wheel notch with ctrl held.
  float wheelPinchFactor = 1.1f;
  // A ctrl + wheel pinch ends after this long without a notch.
  float wheelPinchIdleSeconds = 0.3f;

  void MouseDown(Button button, Vec2 canvas);
  void MouseUp(Button button, Vec2 canvas);
  void MouseMove(Vec2 canvas);
  // notches > 0 is the wheel turned away from the user.
  void Wheel(float notchesX, float notchesY, bool ctrl, Vec2 canvas);
  void CtrlReleased();
  void FingerDown(int64_t fingerId, Vec2 canvas);
  void FingerMove(int64_t fingerId, Vec2 canvas);
  void FingerUp(int64_t fingerId, Vec2 canvas);
  void EscapePressed();
  // A key by the engine's name (see DesktopKeyName).
  void KeyPressed(std::string name);
  // A file dropped on the window.
  void FileDropped(std::string path);
  // The window lost the pointers (focus lost, minimized): every pointer that
  // is down gets a cancel.
  void CancelAll();
  // Advances timers; call once per frame before taking the events.
  void BeginFrame(float deltaSeconds);

  // Events since the last call, in order; the vector's storage is reused.
  std::vector<InputEvent>& events() { return events_; }
  void ClearEvents() { events_.clear(); }
  bool IsDown(int pointerId) const;

 private:
  static constexpr int kMaxPointers = 10;
  enum class Owner { None, Mouse, Pinch, Finger };
  struct Slot {
    Owner owner = Owner::None;
    int64_t fingerId = 0;
    Vec2 position;
  };

  int FreeSlot() const;
  // Finds two free pointer ids for the virtual fingers.
  bool ReservePair();
  void Down(int id, Owner owner, Vec2 p, int64_t fingerId = 0);
  void Move(int id, Vec2 p);
  void Up(int id, Vec2 p);
  void PlaceVirtualPair(Vec2 center, Vec2 half);
  void EndVirtualPinch();

  std::array<Slot, kMaxPointers> slots_{};
  std::vector<InputEvent> events_;
  bool leftDown_ = false;
  // The right-button pinch: fingers 0 and 1 around pivot_.
  bool rightPinch_ = false;
  Vec2 pivot_;
  Vec2 cursorAtPress_;
  // The ctrl + wheel pinch.
  bool wheelPinch_ = false;
  float wheelSpread_ = 0.0f;
  float wheelIdle_ = 0.0f;
  float pendingNotches_ = 0.0f;
  Vec2 wheelCenter_;
  int pinchIds_[2] = {-1, -1};
};

// Reads SDL events for one window and feeds a PointerMapper.
class SdlInput {
 public:
  explicit SdlInput(const SdlWindow* window) : window_(window) {}

  // Takes input events; returns false for events that are not input.
  bool Handle(const SDL_Event& event);
  // Drag threshold of the engine, in layout units for the current letterbox.
  float DragThresholdUnits() const;

  PointerMapper& mapper() { return mapper_; }
  // Whether the last pointer input came from a mouse (true until a finger
  // touches the screen: a desktop has a mouse).
  bool usingMouse() const { return usingMouse_; }

 private:
  Vec2 WindowToCanvas(float x, float y) const;
  Vec2 NormalizedToCanvas(float x, float y) const;

  const SdlWindow* window_;
  PointerMapper mapper_;
  bool usingMouse_ = true;
};

}  // namespace tinto
