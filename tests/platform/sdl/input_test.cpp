// Desktop input mapping: the letterbox between window pixels and canvas
// units, the mouse as finger 0, the virtual second finger of right-drag and
// ctrl + wheel, touch fingers, scrolling and the back key.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_input.h"

namespace tinto {
namespace {

using Type = InputEvent::Type;
using Button = PointerMapper::Button;

TEST(Letterbox, FitsTheCanvasCenteredWithBarsOnTheSpareSides) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  };
  const Case cases[] = {
      {540, 960, 0.5f, 0, 0},        // same shape: no bars
      {1000, 960, 0.5f, 230, 0},     // wide window: bars left and right
      {540, 1160, 0.5f, 0, 100},     // tall window: bars top and bottom
      {1080, 1920, 1.0f, 0, 0},
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.w << "x" << c.h;
    // The canvas' top-left corner is at the offset, its bottom-right at the far edge.
    EXPECT_EQ(box.PixelToCanvas({c.offsetX, c.offsetY}), (Vec2{0, 1920}));
    const Vec2 farCorner = box.PixelToCanvas({c.offsetX + 1080 * c.scale, c.offsetY + 1920 * c.scale});
    EXPECT_NEAR(farCorner.x, 1080, 1e-3);
    EXPECT_NEAR(farCorner.y, 0, 1e-3);
    const Vec2 back = box.CanvasToPixel(box.PixelToCanvas({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
  }
  // A point in a bar lies outside the canvas.
  const Vec2 inBar = Letterbox::Fit(1000, 960).PixelToCanvas({100, 480});
  EXPECT_LT(inBar.x, 0.0f);
  int x, y, w, h;
  Letterbox::Fit(1000, 960).CanvasPixelRect(x, y, w, h);
  EXPECT_EQ(x, 230);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
}

TEST(SdlInput, DragThresholdIsAFewScreenPixelsInLayoutUnits) {
  SdlWindow window;
  WindowOptions options;
  options.headless = true;
  options.width = 540;
  options.height = 960;
  std::string error;
  ASSERT_TRUE(window.Open(options, error)) << error;
  SdlInput input(&window);
  // Half a pixel per unit: the threshold covers twice as many units as pixels.
  EXPECT_FLOAT_EQ(input.DragThresholdUnits(), 2.0f * kDesktopDragThresholdPixels);
}

TEST(PointerMapper, LeftButtonIsPointerZero) {
  PointerMapper m;
  m.MouseMove({5, 5});  // hovering sends nothing
  m.MouseDown(Button::Left, {10, 20});
  m.MouseMove({15, 20});
  m.MouseUp(Button::Left, {15, 25});
  const std::vector<InputEvent> expected = {
      {Type::PointerDown, 0, {10, 20}, {}, {}},
      {Type::PointerMove, 0, {15, 20}, {}, {}},
      {Type::PointerMove, 0, {15, 25}, {}, {}},  // the release point is reached first
      {Type::PointerUp, 0, {15, 25}, {}, {}},
  };
  EXPECT_EQ(m.events(), expected);
  EXPECT_FALSE(m.IsDown(0));
}

TEST(PointerMapper, RightDragMirrorsASecondFingerAroundThePressPoint) {
  PointerMapper m;
  m.virtualFingerSpread = 100;
  m.MouseDown(Button::Right, {500, 500});
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].position, (Vec2{600, 500}));
  EXPECT_EQ(m.events()[1].position, (Vec2{400, 500}));
  EXPECT_TRUE(m.IsDown(0) && m.IsDown(1));
  m.ClearEvents();

  // Moving right spreads the fingers symmetrically: a zoom-in pinch.
  m.MouseMove({550, 530});
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].position, (Vec2{650, 530}));
  EXPECT_EQ(m.events()[1].position, (Vec2{350, 470}));
  m.ClearEvents();

  // Back near the press point the fingers would meet; they keep the minimum spread.
  m.minimumVirtualSpread = 20;
  m.MouseMove({410, 500});
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_NEAR(Vec2::Distance(m.events()[0].position, m.events()[1].position), 40.0f, 1e-3);
  m.ClearEvents();

  // The left button does nothing while the pinch is held.
  m.MouseDown(Button::Left, {1, 1});
  EXPECT_TRUE(m.events().empty());
  m.MouseUp(Button::Right, {410, 500});
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].type, Type::PointerUp);
  EXPECT_EQ(m.events()[1].type, Type::PointerUp);
  EXPECT_FALSE(m.IsDown(0) || m.IsDown(1));
}

TEST(PointerMapper, CtrlWheelPinchesAroundTheCursorOverSeveralFrames) {
  PointerMapper m;
  m.virtualFingerSpread = 100;
  m.wheelPinchFactor = 1.5f;
  m.wheelPinchIdleSeconds = 0.3f;
  m.Wheel(0, 1, /*ctrl=*/true, {540, 960});
  // The fingers go down this frame and spread only on the next one.
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].type, Type::PointerDown);
  EXPECT_EQ(m.events()[0].position, (Vec2{640, 960}));
  m.ClearEvents();
  m.Wheel(0, 1, true, {700, 700});  // a second notch before the frame; the center stays
  m.BeginFrame(1.0f / 60);
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].type, Type::PointerMove);
  EXPECT_NEAR(m.events()[0].position.x, 540 + 225, 1e-3);
  EXPECT_NEAR(m.events()[1].position.x, 540 - 225, 1e-3);
  m.ClearEvents();
  // Turning towards the user closes them.
  m.Wheel(0, -2, true, {540, 960});
  m.BeginFrame(1.0f / 60);
  EXPECT_NEAR(m.events()[0].position.x, 640, 1e-3);
  m.ClearEvents();
  // Without notches the pinch ends after the idle time.
  m.BeginFrame(0.2f);
  EXPECT_TRUE(m.events().empty());
  m.BeginFrame(0.2f);
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].type, Type::PointerUp);
  EXPECT_FALSE(m.IsDown(0));
}

TEST(PointerMapper, ReleasingCtrlEndsTheWheelPinch) {
  PointerMapper m;
  m.Wheel(0, 1, true, {100, 100});
  m.ClearEvents();
  m.CtrlReleased();
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[1].type, Type::PointerUp);
}

TEST(PointerMapper, PlainWheelScrollsAndEscapeIsAKey) {
  PointerMapper m;
  m.Wheel(0, -1.5f, false, {10, 10});  // towards the user
  m.EscapePressed();
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].type, Type::Scroll);
  EXPECT_EQ(m.events()[0].scroll, (Vec2{0, 1.5f * kWheelScrollUnits}));
  EXPECT_EQ(m.events()[0].position, (Vec2{10, 10}));
  EXPECT_EQ(m.events()[1].type, Type::Key);
  EXPECT_EQ(m.events()[1].key, "Escape");
  EXPECT_FALSE(m.IsDown(0));
}

TEST(PointerMapper, TouchFingersTakeTheLowestFreeIds) {
  PointerMapper m;
  const int64_t a = 9001;
  const int64_t b = 42;
  const int64_t c = 7;
  m.FingerDown(a, {1, 1});
  m.FingerDown(b, {2, 2});
  m.FingerUp(a, {1, 1});
  m.FingerDown(c, {3, 3});  // reuses id 0
  m.FingerMove(b, {4, 4});
  m.FingerMove(12345, {9, 9});  // unknown finger: ignored
  const std::vector<InputEvent> expected = {
      {Type::PointerDown, 0, {1, 1}, {}, {}}, {Type::PointerDown, 1, {2, 2}, {}, {}},
      {Type::PointerUp, 0, {1, 1}, {}, {}},   {Type::PointerDown, 0, {3, 3}, {}, {}},
      {Type::PointerMove, 1, {4, 4}, {}, {}},
  };
  EXPECT_EQ(m.events(), expected);
  m.ClearEvents();
  m.CancelAll();
  ASSERT_EQ(m.events().size(), 2u);
  EXPECT_EQ(m.events()[0].type, Type::PointerCancel);
  EXPECT_EQ(m.events()[1].type, Type::PointerCancel);
  EXPECT_FALSE(m.IsDown(0) || m.IsDown(1));
}

// The keys a desktop player reaches for, as SDL reports them, and as a
// script names them: the same names either way.
TEST(SdlInput, KeysBecomeTheGamesKeyNamesAndRepeatOnlyWhereThatHelps) {
  SdlWindow window;
  WindowOptions options;
  options.headless = true;
  std::string error;
  ASSERT_TRUE(window.Open(options, error)) << error;
  SdlInput input(&window);
  struct Case {
    SDL_Keycode key;
    SDL_Scancode code;
    Uint16 mod;
    const char* chord;  // the same key in a script
    const char* name;   // empty: the game does not use it
    bool repeats;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, "Escape", "Escape", false},
      {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 0, "AC Back", "Escape", false},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, "Backspace", "Back", false},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LALT, "Alt+Left", "Back", false},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, "Left", "Left", true},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 0, "Down", "Down", true},
      {SDLK_F11, SDL_SCANCODE_F11, 0, "F11", "Fullscreen", false},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT, "Alt+Return", "Fullscreen", false},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, "Return", "", false},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, "=", "ZoomIn", true},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, "Keypad +", "ZoomIn", true},
      {SDLK_MINUS, SDL_SCANCODE_MINUS, 0, "-", "ZoomOut", true},
      {SDLK_0, SDL_SCANCODE_0, 0, "0", "ZoomReset", false},
      {SDLK_TAB, SDL_SCANCODE_TAB, 0, "Tab", "NextColor", true},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, "Shift+Tab", "PreviousColor", true},
      {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, "[", "PreviousColor", true},
      {SDLK_b, SDL_SCANCODE_B, 0, "B", "Bomb", false},
      {SDLK_w, SDL_SCANCODE_W, 0, "W", "Wand", false},
      {SDLK_f, SDL_SCANCODE_F, 0, "F", "Find", false},
      {SDLK_w, SDL_SCANCODE_W, KMOD_LCTRL, "Ctrl+W", "", false},
      {SDLK_q, SDL_SCANCODE_Q, 0, "Q", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chord);
    EXPECT_EQ(ScriptKeyName(c.chord), c.name);
    for (Uint8 repeat : {Uint8(0), Uint8(1)}) {
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.keysym.sym = c.key;
      event.key.keysym.scancode = c.code;
      event.key.keysym.mod = c.mod;
      event.key.repeat = repeat;
      input.mapper().ClearEvents();
      EXPECT_TRUE(input.Handle(event));
      const bool wanted = *c.name != '\0' && (repeat == 0 || c.repeats);
      ASSERT_EQ(input.mapper().events().size(), wanted ? 1u : 0u) << int(repeat);
      if (wanted) {
        EXPECT_EQ(input.mapper().events()[0].type, Type::Key);
        EXPECT_EQ(input.mapper().events()[0].key, c.name);
      }
    }
  }
  EXPECT_EQ(ScriptKeyName("Hyper+Left"), "");
  EXPECT_EQ(ScriptKeyName("NoSuchKey"), "");
}

// The first window fits the usable screen in the phone's shape and is as
// large as the display's dpi asks for the text to read at its size.
TEST(SdlWindow, TheFirstSizeFollowsTheUsableAreaAndTheDpi) {
  struct Case {
    int usableW, usableH;
    float dpi;
    int w, h;
  };
  const Case cases[] = {
      {1920, 1050, 96, 532, 945},     // a 1080p desktop: 90 % of the height
      {1366, 740, 96, 375, 666},      // the laptop that cut the old window off
      {3840, 2160, 192, 1080, 1920},  // twice the dpi: twice the size
      {3840, 2100, 0, 540, 960},      // no dpi known: the phone's size
      {400, 2000, 96, 360, 640},      // a narrow screen: the width limits
  };
  for (const Case& c : cases) {
    int w = 0;
    int h = 0;
    WindowSizeFor(c.usableW, c.usableH, c.dpi, w, h);
    EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH << " at " << c.dpi;
    EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH << " at " << c.dpi;
    EXPECT_LE(h, c.usableH);
  }
  int w = 0;
  int h = 0;
  MinimumWindowSize(192, w, h);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
}

}  // namespace
}  // namespace tinto
