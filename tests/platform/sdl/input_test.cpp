// Desktop input mapping: the letterbox between window pixels and canvas
// units, the mouse as finger 0, the virtual second finger of right-drag and
// ctrl + wheel, touch fingers, scrolling and the back key.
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

}  // namespace
}  // namespace tinto
