// The real tinto program, started as a child process: a headless screenshot,
// a refused script, and a scripted tap in a real window on a private Xvfb
// server, each checked through the PNG it writes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/demo/demo_scene.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/x_server.h"

extern char** environ;

namespace tinto {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard error and standard output together
};

// Runs a program with extra environment variables; kills it after timeout.
RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
              int timeoutSeconds = 120) {
  std::vector<std::string> env(extraEnv);
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string key = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const std::string& extra : extraEnv) overridden |= extra.rfind(key + "=", 0) == 0;
    if (!overridden) env.push_back(entry);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int pipeFds[2];
  RunResult result;
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    result.output = "cannot start " + args[0];
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char buffer[4096];
  while (true) {
    pollfd fd{pipeFds[0], POLLIN, 0};
    if (poll(&fd, 1, 200) > 0) {
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      result.output.append(buffer, size_t(n));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      result.output += "\n(killed after the timeout)";
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

fs::path TempFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("tinto_e2e_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The color of a screenshot at a canvas point (y up), through the letterbox
// of the screenshot's own size.
Color ScreenshotColor(const Texture& shot, Vec2 canvas) {
  const Letterbox box = Letterbox::Fit(shot.width(), shot.height());
  const Vec2 p = box.CanvasToPixel(canvas);
  return shot.GetPixel(int(p.x), shot.height() - 1 - int(p.y));
}

bool SameColor(Color a, Color b) {
  return a.ToRGBA32() == b.ToRGBA32();
}

// A script line tapping a canvas point, in the script's y-down units.
std::string TapLine(Vec2 canvas) {
  return "tap " + std::to_string(int(canvas.x)) + " " + std::to_string(int(1920 - canvas.y)) + "\n";
}

TEST(Headless, ScreenshotOfTheDemoSceneAndAScriptedTap) {
  const fs::path folder = TempFolder("headless");
  const fs::path before = folder / "before.png";
  const fs::path after = folder / "after.png";
  WriteText(folder / "tap.txt", "wait 0.1\n" + TapLine(DemoButtonRect(1).center()) +
                                    "wait 0.1\nscreenshot " + after.string() + "\n");
  const RunResult plain = RunProgram({TINTO_PROGRAM, "--demo", "--data-dir", (folder / "data").string(),
                               "--screenshot", before.string(), "--frames", "3"},
                              {"SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  const RunResult scripted =
      RunProgram({TINTO_PROGRAM, "--demo", "--headless", "--size", "540x960", "--data-dir",
           (folder / "data").string(), "--script", (folder / "tap.txt").string()},
          {"SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(scripted.exitCode, 0) << scripted.output;

  SdlImageCodec codec;
  const ImageDecodeResult first = codec.DecodeFile(before.string());
  ASSERT_TRUE(first) << first.message;
  EXPECT_EQ(first.texture->width(), 1080);
  EXPECT_EQ(first.texture->height(), 1920);
  EXPECT_TRUE(SameColor(ScreenshotColor(*first.texture, kDemoSwatchRect.center()), kDemoSwatchStart));
  const ImageDecodeResult second = codec.DecodeFile(after.string());
  ASSERT_TRUE(second) << second.message;
  EXPECT_EQ(second.texture->width(), 540);
  EXPECT_TRUE(SameColor(ScreenshotColor(*second.texture, kDemoSwatchRect.center()), DemoButtonColor(1)));
  fs::remove_all(folder);
}

TEST(Headless, BadScriptsOptionsAndScreenshotPathsAreRefused) {
  const fs::path folder = TempFolder("badscript");
  WriteText(folder / "bad.txt", "wait 1\n# fine\ntap 10\n");
  const RunResult run = RunProgram({TINTO_PROGRAM, "--headless", "--script", (folder / "bad.txt").string()},
                            {"SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("line 3"), std::string::npos) << run.output;
  const RunResult badOption = RunProgram({TINTO_PROGRAM, "--size", "big"}, {});
  EXPECT_EQ(badOption.exitCode, 2);
  // A screenshot that cannot be written is a failure, not a success; one
  // into a folder that is not there is refused before the run, as a mistake
  // in the command.
  const RunResult unwritable =
      RunProgram({TINTO_PROGRAM, "--demo", "--data-dir", (folder / "data").string(),
                  "--screenshot", (folder / "no such folder" / "shot.png").string(), "--frames", "1"},
                 {"SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(unwritable.exitCode, 2) << unwritable.output;
  EXPECT_NE(unwritable.output.find("does not exist"), std::string::npos) << unwritable.output;
  fs::remove_all(folder);
}

// The window normally gets a GPU renderer (masks through a custom blend);
// the same script headless uses the software renderer (masks on the CPU).
// Both must give the same picture.
TEST(Window, ScriptedTapInARealWindowPaintsTheSwatchLikeTheHeadlessRun) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  const fs::path folder = TempFolder("window");
  const fs::path windowShot = folder / "window.png";
  const fs::path headlessShot = folder / "headless.png";
  auto script = [&](const fs::path& shot) {
    return "# the window settles, then a button is tapped\nwait 0.2\n" +
           TapLine(DemoButtonRect(3).center()) + "wait 0.2\nscreenshot " + shot.string() +
           "\nquit\n";
  };
  WriteText(folder / "window.txt", script(windowShot));
  WriteText(folder / "headless.txt", script(headlessShot));
  const RunResult run = RunProgram({TINTO_PROGRAM, "--demo", "--size", "540x960", "--data-dir",
                                    (folder / "data").string(), "--script",
                                    (folder / "window.txt").string()},
                                   // No leak check in a window, as in the other window runs:
                                   // a loaded machine now and then makes it report a block
                                   // no suppression can name.
                                   {"DISPLAY=" + server.display(), "SDL_AUDIODRIVER=dummy",
                                    "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const RunResult headless = RunProgram({TINTO_PROGRAM, "--demo", "--headless", "--size", "540x960",
                                         "--data-dir", (folder / "data").string(), "--script",
                                         (folder / "headless.txt").string()},
                                        {"SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(headless.exitCode, 0) << headless.output;

  SdlImageCodec codec;
  const ImageDecodeResult image = codec.DecodeFile(windowShot.string());
  ASSERT_TRUE(image) << image.message;
  EXPECT_EQ(image.texture->width(), 540);
  EXPECT_EQ(image.texture->height(), 960);
  EXPECT_TRUE(SameColor(ScreenshotColor(*image.texture, kDemoSwatchRect.center()), DemoButtonColor(3)));
  EXPECT_TRUE(SameColor(ScreenshotColor(*image.texture, DemoButtonRect(0).min() + Vec2{10, 10}),
                        DemoButtonColor(0)));

  // The masked picture, pixel by pixel (a step of one for rounding).
  const ImageDecodeResult reference = codec.DecodeFile(headlessShot.string());
  ASSERT_TRUE(reference) << reference.message;
  const Letterbox box = Letterbox::Fit(540, 960);
  const Vec2 a = box.CanvasToPixel({kDemoPictureRect.xMin(), kDemoPictureRect.yMax()});
  const Vec2 b = box.CanvasToPixel({kDemoPictureRect.xMax(), kDemoPictureRect.yMin()});
  int different = 0;
  for (int y = int(a.y); y < int(b.y); ++y) {
    for (int x = int(a.x); x < int(b.x); ++x) {
      const Color p = image.texture->GetPixel(x, 959 - y);
      const Color q = reference.texture->GetPixel(x, 959 - y);
      const float d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      if (d > 1.5f / 255.0f) ++different;
    }
  }
  EXPECT_EQ(different, 0) << run.output;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tinto
