// The real tinto program, started as a child process: a headless screenshot,
// a refused script, and a scripted tap in a real window on a private Xvfb
// server, each checked through the PNG it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/demo/demo_scene.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

// The color of a screenshot at a canvas point (y up), through the letterbox
// of the screenshot's own size.
Color ScreenshotColor(const Texture& shot, Vec2 canvas) {
  const Letterbox box = Letterbox::Fit(shot.width(), shot.height());
  const Vec2 p = box.CanvasToPixel(canvas);
  // Texture rows count from the bottom while p counts from the top, so pixel row 0 of a 960-high
  // shot is texture row 959.
  return shot.GetPixel(int(p.x), shot.height() - 1 - int(p.y));
}

bool SameColor(Color a, Color b) {
  // Compares the packed values, so float differences too small to change those do not matter.
  return a.ToRGBA32() == b.ToRGBA32();
}

// A script line tapping a canvas point, in the script's y-down units.
std::string TapLine(Vec2 canvas) {
  return Tap(int(canvas.x), int(1920 - canvas.y));
}

TEST(Headless, ScreenshotOfTheDemoSceneAndAScriptedTap) {
  const Scratch folder("headless");
  const Outcome plain =
      RunGame({.args = {"--demo", "--data-dir", folder.data().string(), "--screenshot", folder / "before.png", "--frames", "3"}});
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  const Outcome scripted = folder.Play("wait 0.1\n" + TapLine(DemoButtonRect(1).center()) + "wait 0.1\nscreenshot " +
                                           (folder / "after.png") + "\n",
                                       {.args = {"--demo", "--size", "540x960"}, .mode = Mode::Headless}, "tap");
  ASSERT_EQ(scripted.exitCode, 0) << scripted.output;

  const TexturePtr first = folder.Image("before.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 1080);
  EXPECT_EQ(first->height(), 1920);
  EXPECT_TRUE(SameColor(ScreenshotColor(*first, kDemoSwatchRect.center()), kDemoSwatchStart));
  const TexturePtr second = folder.Image("after.png");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->width(), 540);
  EXPECT_TRUE(SameColor(ScreenshotColor(*second, kDemoSwatchRect.center()), DemoButtonColor(1)));
}

TEST(Headless, BadScriptsOptionsAndScreenshotPathsAreRefused) {
  const Scratch folder("badscript");
  folder.Write("bad.txt", "wait 1\n# fine\ntap 10\n");
  const Outcome run = RunGame({.args = {"--headless", "--script", folder / "bad.txt"}});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
  const Outcome badOption = RunGame({.args = {"--size", "big"}});
  EXPECT_EQ(badOption.exitCode, 2);
  // A screenshot that cannot be written is a failure, not a success; one
  // into a folder that is not there is refused before the run, as a mistake
  // in the command.
  const Outcome unwritable = RunGame({.args = {"--demo", "--data-dir", folder.data().string(), "--screenshot",
                                           folder / "no such folder/shot.png", "--frames", "1"}});
  EXPECT_EQ(unwritable.exitCode, 2) << unwritable.output;
  EXPECT_NE(unwritable.output.find("does not exist"), std::string::npos) << unwritable.output;
}

// The window normally gets a GPU renderer (masks through a custom blend);
// the same script headless uses the software renderer (masks on the CPU).
// Both must give the same picture.
TEST(Window, ScriptedTapInARealWindowPaintsTheSwatchLikeTheHeadlessRun) {
  TINTO_E2E_NEEDS_WINDOWS();
  const Scratch folder("window");
  auto script = [&](const std::string& shot) {
    return "# the window settles, then a button is tapped\nwait 0.2\n" + TapLine(DemoButtonRect(3).center()) +
           "wait 0.2\nscreenshot " + (folder / shot) + "\nquit\n";
  };
  const Outcome run =
      folder.Play(script("window.png"), {.args = {"--demo", "--size", "540x960"}, .mode = Mode::Window}, "window");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Outcome headless =
      folder.Play(script("headless.png"), {.args = {"--demo", "--size", "540x960"}, .mode = Mode::Headless}, "headless");
  ASSERT_EQ(headless.exitCode, 0) << headless.output;

  const TexturePtr image = folder.Image("window.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 540);
  EXPECT_EQ(image->height(), 960);
  EXPECT_TRUE(SameColor(ScreenshotColor(*image, kDemoSwatchRect.center()), DemoButtonColor(3)));
  EXPECT_TRUE(SameColor(ScreenshotColor(*image, DemoButtonRect(0).min() + Vec2{10, 10}), DemoButtonColor(0)));

  // The masked picture, pixel by pixel (a step of one for rounding).
  const TexturePtr reference = folder.Image("headless.png");
  ASSERT_TRUE(reference);
  const Letterbox box = Letterbox::Fit(540, 960);
  const Vec2 a = box.CanvasToPixel({kDemoPictureRect.xMin(), kDemoPictureRect.yMax()});
  const Vec2 b = box.CanvasToPixel({kDemoPictureRect.xMax(), kDemoPictureRect.yMin()});
  int different = 0;
  for (int y = int(a.y); y < int(b.y); ++y) {
    for (int x = int(a.x); x < int(b.x); ++x) {
      const Color p = image->GetPixel(x, 959 - y);
      const Color q = reference->GetPixel(x, 959 - y);
      const float d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      if (d > 1.5f / 255.0f) ++different;
    }
  }
  EXPECT_EQ(different, 0) << run.output;
}

}  // namespace
}  // namespace tinto
