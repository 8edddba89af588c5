// Mouse, wheel, touch and keys turned into the engine's pointers and keys.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <cmath>

namespace tinto {

// Turns SDL events into canvas-space pointer, scroll, key and drop events appended to events_.
// Handle converts coordinates and passes input to PointerMapper, whose slots are shared by the
// mouse, fingers and the two virtual fingers of a pinch; a slot's index is its pointer id. A right
// drag moves the virtual pair directly, while a Ctrl wheel pinch banks its notches, so BeginFrame
// must run each frame to apply them and to end the pinch once the wheel rests. Live keys and
// scripted chords share one name table.
std::string DesktopKeyName(int32_t keycode, uint16_t modifiers, bool* repeatable) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // Keys without a name never reach this lambda, so they leave *repeatable as the caller set it.
  auto named = [repeatable](const char* name, bool repeats) {
    if (repeatable) *repeatable = repeats;
    return std::string(name);
  };
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return named("Escape", false);
    case SDLK_BACKSPACE: return alt || ctrl ? std::string() : named("Back", false);
    case SDLK_F11: return named("Fullscreen", false);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return alt ? named("Fullscreen", false) : std::string();
    case SDLK_LEFT: return alt ? named("Back", false) : named("Left", true);
    case SDLK_RIGHT: return alt ? std::string() : named("Right", true);
    case SDLK_UP: return alt ? std::string() : named("Up", true);
    case SDLK_DOWN: return alt ? std::string() : named("Down", true);
    // Shift and Ctrl are not looked at here, so the unshifted = key and Ctrl with + zoom in too.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return alt ? std::string() : named("ZoomIn", true);
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return alt ? std::string() : named("ZoomOut", true);
    case SDLK_0:
    case SDLK_KP_0: return alt ? std::string() : named("ZoomReset", false);
    case SDLK_TAB:
      if (alt || ctrl) return {};
      return named(shift ? "PreviousColor" : "NextColor", true);
    case SDLK_RIGHTBRACKET:
    case SDLK_PAGEDOWN: return alt ? std::string() : named("NextColor", true);
    case SDLK_LEFTBRACKET:
    case SDLK_PAGEUP: return alt ? std::string() : named("PreviousColor", true);
    case SDLK_b: return alt || ctrl ? std::string() : named("Bomb", false);
    case SDLK_w: return alt || ctrl ? std::string() : named("Wand", false);
    case SDLK_f: return alt || ctrl ? std::string() : named("Find", false);
    default: return {};
  }
}

// Peels modifiers off the front, then names the key as a live press would be named: "Alt+Left"
// gives "Back". Modifier names are case-sensitive, and an unknown one makes the whole chord empty.
std::string ScriptKeyName(std::string_view chord) {
  uint16_t modifiers = 0;
  while (true) {
    const size_t plus = chord.find('+');
    // A plus in last place is the key itself: "Ctrl++" splits at index 4, leaves "+", and stops
    // there.
    if (plus == std::string_view::npos || plus + 1 == chord.size()) break;
    const std::string_view modifier = chord.substr(0, plus);
    if (modifier == "Alt") modifiers |= KMOD_LALT;
    else if (modifier == "Ctrl") modifiers |= KMOD_LCTRL;
    else if (modifier == "Shift") modifiers |= KMOD_LSHIFT;
    else return {};
    chord.remove_prefix(plus + 1);
  }
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(chord).c_str());
  return key == SDLK_UNKNOWN ? std::string() : DesktopKeyName(key, modifiers);
}

int PointerMapper::FreeSlot() const {
  for (int i = 0; i < kMaxPointers; ++i) {
    if (slots_[size_t(i)].owner == Owner::None) return i;
  }
  return -1;
}

// Picks two free slots without marking them taken, so both must go through Down before another
// slot is looked for. With fewer than two free, both ids go back to -1 and nothing is held.
bool PointerMapper::ReservePair() {
  int found = 0;
  for (int i = 0; i < kMaxPointers && found < 2; ++i) {
    if (slots_[size_t(i)].owner == Owner::None) pinchIds_[found++] = i;
  }
  if (found == 2) return true;
  pinchIds_[0] = pinchIds_[1] = -1;
  return false;
}

bool PointerMapper::IsDown(int pointerId) const {
  return pointerId >= 0 && pointerId < kMaxPointers &&
         slots_[size_t(pointerId)].owner != Owner::None;
}

void PointerMapper::Down(int id, Owner owner, Vec2 p, int64_t fingerId) {
  Slot& slot = slots_[size_t(id)];
  slot.owner = owner;
  slot.fingerId = fingerId;
  slot.position = p;
  events_.push_back({InputEvent::Type::PointerDown, id, p, {}, {}});
}

// A move to the same position queues nothing, so callers may repeat positions freely.
void PointerMapper::Move(int id, Vec2 p) {
  Slot& slot = slots_[size_t(id)];
  if (slot.owner == Owner::None || slot.position == p) return;
  slot.position = p;
  events_.push_back({InputEvent::Type::PointerMove, id, p, {}, {}});
}

void PointerMapper::Up(int id, Vec2 p) {
  Slot& slot = slots_[size_t(id)];
  if (slot.owner == Owner::None) return;
  // A release away from the last position is first told as a move, so the pointer's path has no
  // jump at its end.
  Move(id, p);
  slot = Slot{};
  events_.push_back({InputEvent::Type::PointerUp, id, p, {}, {}});
}

// A left press, a right-drag pinch and a wheel pinch exclude one another; a press during another
// is dropped. leftDown_ is set after a slot is found, so a press that got none also has its moves
// and release ignored.
void PointerMapper::MouseDown(Button button, Vec2 canvas) {
  if (button == Button::Left) {
    if (leftDown_ || rightPinch_ || wheelPinch_) return;
    const int id = FreeSlot();
    if (id < 0) return;
    leftDown_ = true;
    Down(id, Owner::Mouse, canvas);
    return;
  }
  if (button != Button::Right || leftDown_ || rightPinch_ || wheelPinch_) return;
  if (!ReservePair()) return;
  rightPinch_ = true;
  pivot_ = canvas;
  cursorAtPress_ = canvas;
  Down(pinchIds_[0], Owner::Pinch, canvas + Vec2{virtualFingerSpread, 0});
  Down(pinchIds_[1], Owner::Pinch, canvas - Vec2{virtualFingerSpread, 0});
}

void PointerMapper::MouseUp(Button button, Vec2 canvas) {
  if (button == Button::Left && leftDown_) {
    leftDown_ = false;
    for (int i = 0; i < kMaxPointers; ++i) {
      if (slots_[size_t(i)].owner == Owner::Mouse) Up(i, canvas);
    }
    return;
  }
  if (button == Button::Right && rightPinch_) {
    // Brings the pair to the release point first, since EndVirtualPinch lifts both fingers where
    // they last stood.
    MouseMove(canvas);
    EndVirtualPinch();
  }
}

// The first finger follows the cursor's travel since the press, the second
// mirrors it around the pivot; the pair never comes closer than the minimum.
void PointerMapper::MouseMove(Vec2 canvas) {
  if (leftDown_) {
    for (int i = 0; i < kMaxPointers; ++i) {
      if (slots_[size_t(i)].owner == Owner::Mouse) Move(i, canvas);
    }
    return;
  }
  if (!rightPinch_) return;
  // With a spread of 100, dragging 30 to the right puts the fingers 130 either side of the pivot:
  // 260 apart instead of 200, a zoom of 1.3. Dragging up or down turns the pair instead.
  Vec2 half = Vec2{virtualFingerSpread, 0} + (canvas - cursorAtPress_);
  const float length = half.Length();
  if (length < minimumVirtualSpread) {
    // Too short an offset is lengthened along its own direction. A zero offset has no direction
    // and would divide by zero, so it takes the x axis.
    half = length > 0.0f ? half * (minimumVirtualSpread / length) : Vec2{minimumVirtualSpread, 0};
  }
  PlaceVirtualPair(pivot_, half);
}

void PointerMapper::PlaceVirtualPair(Vec2 center, Vec2 half) {
  Move(pinchIds_[0], center + half);
  Move(pinchIds_[1], center - half);
}

// Ends either kind of virtual pinch. Notches not yet applied are dropped, so they cannot leak into
// the next pinch.
void PointerMapper::EndVirtualPinch() {
  for (int id : pinchIds_) {
    if (id >= 0) Up(id, slots_[size_t(id)].position);
  }
  pinchIds_[0] = pinchIds_[1] = -1;
  rightPinch_ = false;
  wheelPinch_ = false;
  pendingNotches_ = 0.0f;
}

void PointerMapper::Wheel(float notchesX, float notchesY, bool ctrl, Vec2 canvas) {
  if (!ctrl) {
    if (notchesX == 0.0f && notchesY == 0.0f) return;
    InputEvent e{InputEvent::Type::Scroll, 0, canvas, {}, {}};
    // Turning the wheel towards the user reads further down: the content moves up.
    e.scroll = {-notchesX * kWheelScrollUnits, -notchesY * kWheelScrollUnits};
    events_.push_back(e);
    return;
  }
  // Ctrl with a purely sideways turn does nothing, nor does Ctrl with the wheel while a button
  // gesture holds the mouse.
  if (leftDown_ || rightPinch_ || notchesY == 0.0f) return;
  if (!wheelPinch_) {
    if (!ReservePair()) return;
    wheelPinch_ = true;
    // The center stays where the pinch began; later notches do not move it to the cursor.
    wheelCenter_ = canvas;
    wheelSpread_ = virtualFingerSpread;
    Down(pinchIds_[0], Owner::Pinch, canvas + Vec2{wheelSpread_, 0});
    Down(pinchIds_[1], Owner::Pinch, canvas - Vec2{wheelSpread_, 0});
  }
  // The spread is applied on the next frame, so the fingers' press and their
  // first movement never arrive in the same frame.
  pendingNotches_ += notchesY;
  // Each notch restarts the rest time, so a slow but steady turn stays one pinch.
  wheelIdle_ = 0.0f;
}

void PointerMapper::CtrlReleased() {
  if (wheelPinch_) EndVirtualPinch();
}

void PointerMapper::BeginFrame(float deltaSeconds) {
  if (!wheelPinch_) return;
  if (pendingNotches_ != 0.0f) {
    // Notches multiply, so equal turns zoom by equal ratios: with a factor of 1.1, two notches
    // take a spread of 100 to 121, and two back return it to 100.
    wheelSpread_ *= std::pow(wheelPinchFactor, pendingNotches_);
    // The floor is stored, not just applied, so turning on past it builds up no debt and the first
    // notch back takes effect at once.
    if (wheelSpread_ < minimumVirtualSpread) wheelSpread_ = minimumVirtualSpread;
    pendingNotches_ = 0.0f;
    PlaceVirtualPair(wheelCenter_, {wheelSpread_, 0});
    return;
  }
  wheelIdle_ += deltaSeconds;
  if (wheelIdle_ >= wheelPinchIdleSeconds) EndVirtualPinch();
}

// With every slot taken the finger is ignored, and its later moves and release match no slot.
void PointerMapper::FingerDown(int64_t fingerId, Vec2 canvas) {
  const int id = FreeSlot();
  if (id >= 0) Down(id, Owner::Finger, canvas, fingerId);
}

void PointerMapper::FingerMove(int64_t fingerId, Vec2 canvas) {
  for (int i = 0; i < kMaxPointers; ++i) {
    const Slot& slot = slots_[size_t(i)];
    if (slot.owner == Owner::Finger && slot.fingerId == fingerId) Move(i, canvas);
  }
}

void PointerMapper::FingerUp(int64_t fingerId, Vec2 canvas) {
  for (int i = 0; i < kMaxPointers; ++i) {
    const Slot& slot = slots_[size_t(i)];
    if (slot.owner == Owner::Finger && slot.fingerId == fingerId) Up(i, canvas);
  }
}

void PointerMapper::EscapePressed() {
  events_.push_back({InputEvent::Type::Key, 0, {}, {}, "Escape"});
}

void PointerMapper::KeyPressed(std::string name) {
  events_.push_back({InputEvent::Type::Key, 0, {}, {}, std::move(name)});
}

void PointerMapper::FileDropped(std::string path) {
  events_.push_back({InputEvent::Type::Drop, 0, {}, {}, std::move(path)});
}

// Cancels each held pointer at its last position and forgets the gestures, so a button release
// arriving later does nothing. Events already queued stay.
void PointerMapper::CancelAll() {
  for (int i = 0; i < kMaxPointers; ++i) {
    Slot& slot = slots_[size_t(i)];
    if (slot.owner == Owner::None) continue;
    events_.push_back({InputEvent::Type::PointerCancel, i, slot.position, {}, {}});
    slot = Slot{};
  }
  leftDown_ = rightPinch_ = wheelPinch_ = false;
  pinchIds_[0] = pinchIds_[1] = -1;
  pendingNotches_ = 0.0f;
}

Vec2 SdlInput::WindowToCanvas(float x, float y) const {
  return window_->CurrentLetterbox().PixelToCanvas(window_->WindowToOutput({x, y}));
}

// Touch positions are fractions of the window, so they scale straight to output pixels: 0.25 of a
// 2000 pixel width is 500. WindowToOutput must not be applied as well.
Vec2 SdlInput::NormalizedToCanvas(float x, float y) const {
  int width = 0;
  int height = 0;
  window_->OutputSize(width, height);
  return window_->CurrentLetterbox().PixelToCanvas({x * float(width), y * float(height)});
}

// Converts the threshold from window points to pixels, then to canvas units: 4 points at 2 pixels
// per point and a scale of 0.5 give 16 units. The horizontal ratio serves both axes.
float SdlInput::DragThresholdUnits() const {
  const Letterbox box = window_->CurrentLetterbox();
  const Vec2 pixelsPerPoint = window_->WindowToOutput({1.0f, 1.0f});
  return kDesktopDragThresholdPixels * pixelsPerPoint.x / box.scale;
}

// True means the event's kind is handled here, even when it is then ignored, such as a middle
// click.
bool SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touch screens also send emulated mouse events; the fingers already count.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      PointerMapper::Button button;
      if (event.button.button == SDL_BUTTON_LEFT) {
        button = PointerMapper::Button::Left;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        button = PointerMapper::Button::Right;
      } else {
        return true;
      }
      // Buttons and the wheel set this and fingers clear it; plain mouse motion leaves it alone.
      usingMouse_ = true;
      const Vec2 p = WindowToCanvas(float(event.button.x), float(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        mapper_.MouseDown(button, p);
      } else {
        mapper_.MouseUp(button, p);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      mapper_.MouseMove(WindowToCanvas(float(event.motion.x), float(event.motion.y)));
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      usingMouse_ = true;
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      float dx = event.wheel.preciseX;
      float dy = event.wheel.preciseY;
      // Undoes the system's reversed scrolling, so one physical turn has the same sign under
      // either setting.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
      mapper_.Wheel(dx, dy, ctrl, WindowToCanvas(float(x), float(y)));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The reverse case of the emulated mouse: a touch made from a mouse event would press a
      // second pointer for one click.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      usingMouse_ = false;
      const Vec2 p = NormalizedToCanvas(event.tfinger.x, event.tfinger.y);
      const int64_t finger = int64_t(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        mapper_.FingerDown(finger, p);
      } else if (event.type == SDL_FINGERMOTION) {
        mapper_.FingerMove(finger, p);
      } else {
        mapper_.FingerUp(finger, p);
      }
      return true;
    }
    case SDL_KEYDOWN: {
      // The back keys go by their place on the keyboard, the rest by what
      // they say, so + and - are where the layout puts them.
      const SDL_Scancode code = event.key.keysym.scancode;
      const int32_t key = code == SDL_SCANCODE_ESCAPE    ? SDLK_ESCAPE
                          : code == SDL_SCANCODE_AC_BACK ? SDLK_AC_BACK
                                                         : event.key.keysym.sym;
      bool repeatable = false;
      std::string name = DesktopKeyName(key, event.key.keysym.mod, &repeatable);
      // Auto-repeat passes for repeatable names alone: holding Left keeps sending "Left", holding
      // B sends one "Bomb".
      if (!name.empty() && (event.key.repeat == 0 || repeatable)) mapper_.KeyPressed(std::move(name));
      return true;
    }
    case SDL_DROPFILE:
      if (event.drop.file) {
        mapper_.FileDropped(event.drop.file);
        // SDL hands over the path string; FileDropped has its own std::string by now.
        SDL_free(event.drop.file);
      }
      return true;
    case SDL_KEYUP:
      // Letting go of either Ctrl ends the wheel pinch, even if the other is still held.
      if (event.key.keysym.scancode == SDL_SCANCODE_LCTRL ||
          event.key.keysym.scancode == SDL_SCANCODE_RCTRL) {
        mapper_.CtrlReleased();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace tinto
