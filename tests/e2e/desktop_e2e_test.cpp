// The game as a desktop program: what its command line promises (errors that
// name the problem once, a help that must reach its reader, no window without
// a display, no game without its content), and what a window on a private
// Xvfb server does with keys, the wheel, its size and a second launch.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/texture.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// ---- the command line

TEST(DesktopCommandLine, VersionAndHelpReachTheirReaderOrFail) {
  const Outcome version = RunGame({.args = {"--version"}});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("tinto ") + TINTO_VERSION + "\n");
  // A help or version that cannot be written is no success.
  for (const char* option : {"--help", "--version"}) {
    const Outcome full = RunGame({.args = {option}, .stdoutFile = "/dev/full"});
    EXPECT_EQ(full.exitCode, 1) << option;
    EXPECT_NE(full.output.find("cannot write"), std::string::npos) << full.output;
  }
  for (const char* command : {"convert", "timelapse"}) {
    const Outcome full = RunGame({.args = {command, "--help"}, .stdoutFile = "/dev/full"});
    EXPECT_EQ(full.exitCode, 1) << command;
  }
}

TEST(DesktopCommandLine, WithoutADisplayTheGameSaysSoAndTouchesNothing) {
  const Scratch scratch("desktop_no_display");
  const fs::path data = scratch.data();
  const Outcome run = RunGame({.args = {"--data-dir", data.string()}, .drop = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(data));
  // Asked for, a run without a window needs none, and takes --opt=value.
  const Outcome headless = RunGame({.args = {"--headless", "--frames=2", "--size=108x192", "--data-dir=" + data.string()},
                                  .drop = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
}

TEST(DesktopCommandLine, WithoutItsContentTheProgramSaysWhereItLookedOnce) {
  const Scratch scratch("desktop_no_content");
  const fs::path& folder = scratch.path();
  const fs::path alone = folder / "bin" / "tinto";
  fs::create_directories(alone.parent_path());
  fs::copy_file(TINTO_PROGRAM, alone);
  fs::permissions(alone, fs::perms::owner_all);
  const Outcome run = RunGame({.args = {"--headless", "--data-dir", (folder / "data").string()}, .program = alone.string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Count(run.output, "\n"), 1u) << run.output;
  EXPECT_NE(run.output.find("content is missing"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find((folder / "bin" / "content").string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find((folder / "share" / "tinto" / "content").string()), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(folder / "data"));
}

// "Open with Tinto" on a photo: the game starts as always, then shows the
// create screen with that photo picked.
TEST(DesktopCommandLine, APhotoGivenOnTheCommandLineOpensOnTheCreateScreen) {
  const Scratch scratch("desktop_photo");
  const fs::path& folder = scratch.path();
  Texture photo(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) photo.SetPixel(x, y, x < 32 ? Color::RGBA8(200, 40, 40) : Color::RGBA8(40, 90, 220));
  }
  SdlImageCodec codec;
  ASSERT_TRUE(codec.EncodePngFile(photo, (folder / "holiday.png").string()));
  const fs::path shot = folder / "create.png";
  const Outcome run = scratch.Play("wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 2.5\n"
                                   "expect screen create\nscreenshot " + shot.string() + "\n",
                                   {.args = {"--", (folder / "holiday.png").string()}, .mode = Mode::Headless}, "start");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot));
}

// ---- in a window

// A player with a mouse and a keyboard: the wheel over a row scrolls the
// categories page (a category far below comes into reach), Alt+Left and
// Backspace press the screen's back button, a picture zooms with the wheel.
TEST(DesktopWindow, TheWheelScrollsThePageOverARowAndTheBackKeysLeaveAsTheBackButton) {
  TINTO_E2E_NEEDS_WINDOWS();
  const Scratch scratch("desktop_keys");
  const fs::path shot = scratch.path() / "zoomed.png";
  std::ostringstream walk;
  walk << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\nexpect screen categories\n"
      << "# the wheel over the FOOD row, towards the player: the page goes down\n"
      << "wheel 540 1200 -14\nwait 0.5\n"
      << "tap @category_LOVE/see_all\nwait 1\nexpect screen library\n"
      << "tap @library_grid/love_heart\nwait 1.2\nexpect screen game\n"
      << "wheel 540 1000 3\nwait 0.3\nscreenshot " << shot.string() << "\n"
      << "# zoomed in the top menu steps aside; 0 shows the whole picture and it again\n"
      << "key 0\nwait 1\nkey Alt+Left\nwait 1.2\nexpect screen library\n"
      << "key Backspace\nwait 1.2\nexpect screen categories\n"
      << "quit\n";
  const Launch window{.args = {"--size", "540x960"}, .mode = Mode::Window};
  const Outcome run = scratch.Play(walk.str(), window, "walk");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot)) << run.output;

  // Without the wheel the category is out of reach: the same tap finds no library.
  const Outcome unscrolled = scratch.Play(
      "wait 1\nexpect screen categories\ntap @category_LOVE/see_all\nwait 1\nexpect screen library\nquit\n", window,
      "no_wheel");
  EXPECT_EQ(unscrolled.exitCode, 3) << unscrolled.output;
}

// The window as a desktop keeps it: the game's class and icon, a first size
// inside the screen, the size the player left it at, F11 for full screen,
// and a second launch that brings it forward instead of failing.
TEST(DesktopWindow, SizeIconFullScreenAndASecondLaunch) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("xprop")) {
    GTEST_SKIP() << "Xvfb, xdotool or xprop is not installed";
  }
  XServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  const std::string display = "DISPLAY=" + server.display();
  auto shell = [&](const std::string& command) {
    const std::string line = display + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
      char buffer[512];
      while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
      ::pclose(pipe);
    }
    return out;
  };
  auto windowId = [&] {
    // A sanitized build on a busy machine can take a while to show its window,
    // and SDL may make the window anew when it sets up the renderer: the id
    // counts once the same shown window has answered for half a second.
    std::string last;
    int stable = 0;
    for (int i = 0; i < 600; ++i) {
      std::string id = shell("xdotool search --onlyvisible --class io.github.tinto.Tinto | tail -n 1");
      id = id.substr(0, id.find('\n'));
      const bool answers = !id.empty() && shell("xdotool getwindowgeometry " + id).find("Geometry:") != std::string::npos;
      stable = answers && id == last ? stable + 1 : 0;
      if (stable >= 5) return id;
      last = id;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::string();
  };
  auto geometry = [&](const std::string& id) { return shell("xdotool getwindowgeometry " + id); };
  const Scratch scratch("desktop_window");
  const fs::path data = scratch.data();
  // The runs share the test's server, whose windows the tools look at.
  const Launch window{.mode = Mode::Window, .display = server.display()};
  scratch.Write("wait.txt", "wait 3\nkey F11\nwait 0.5\nkey F11\nwait 120\n");
  Launch waiting = window;
  waiting.args = {"--data-dir", data.string(), "--script", scratch / "wait.txt"};
  {
    // On a loaded machine a first start has now and then shown no window at
    // all; such a start is ended and the game started again, twice at most.
    std::unique_ptr<Game> first;
    std::string id;
    for (int attempt = 1; attempt <= 3 && id.empty(); ++attempt) {
      first.reset();  // the start before holds the folder's lock until it ends
      first = std::make_unique<Game>(waiting);
      id = windowId();
      if (id.empty()) {
        first->Read(200);
        std::fprintf(stderr, "no window on start %d; it printed: %s\n", attempt, first->output().c_str());
      }
    }
    ASSERT_FALSE(id.empty()) << first->output();
    // The test server's screen is 1280 x 1024 and tells no dpi: the phone's
    // shape in nine tenths of its height.
    EXPECT_NE(geometry(id).find("Geometry: 518x922"), std::string::npos) << geometry(id);
    EXPECT_NE(shell("xprop -id " + id + " WM_CLASS").find("\"io.github.tinto.Tinto\""), std::string::npos);
    bool icon = false;
    for (int i = 0; i < 30 && !icon; ++i) {
      icon = shell("xprop -id " + id + " -f _NET_WM_ICON 32c _NET_WM_ICON | head -c 200").find("= 256, 256,") !=
             std::string::npos;
      if (!icon) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(icon) << "no 256 x 256 window icon";
    // A second launch on the same folder: the running window comes forward.
    Launch secondLaunch = window;
    secondLaunch.args = {"--data-dir", data.string()};
    const Outcome second = RunGame(secondLaunch);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("its window was brought to the front"), std::string::npos) << second.output;
    EXPECT_TRUE(first->WaitFor("the window comes forward", 5)) << first->output();
    // F11 twice: full screen and back.
    EXPECT_TRUE(first->WaitFor("full screen ended", 10)) << first->output();
    EXPECT_NE(first->output().find("tinto info: full screen\n"), std::string::npos) << first->output();
    // The player's own size while the game runs; then the window is closed.
    bool resized = false;
    for (int i = 0; i < 50 && !resized; ++i) {
      shell("xdotool windowsize " + id + " 450 800");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      resized = geometry(id).find("Geometry: 450x800") != std::string::npos;
    }
    EXPECT_TRUE(resized) << geometry(id);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    first->Terminate();
    const Outcome ended = first->Finish();
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
  }
  EXPECT_EQ(ReadWholeFile(data / "window.txt").bytes, "450x800\n");
  // The next start opens at that size.
  // It stays open until the size is read, then is told to quit.
  scratch.Write("stay.txt", "wait 120\n");
  Launch longLaunch = window;
  longLaunch.args = {"--data-dir", data.string(), "--script", scratch / "stay.txt"};
  Game again(longLaunch);
  const std::string id = windowId();
  ASSERT_FALSE(id.empty()) << again.output();
  EXPECT_NE(geometry(id).find("Geometry: 450x800"), std::string::npos) << geometry(id);
  again.Terminate();
  EXPECT_EQ(again.Finish().exitCode, 0);
}

}  // namespace
}  // namespace tinto
