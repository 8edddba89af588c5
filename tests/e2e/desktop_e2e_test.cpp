// The game as a desktop program: what its command line promises (errors that
// name the problem once, a help that must reach its reader, no window without
// a display, no game without its content), and what a window on a private
// Xvfb server does with keys, the wheel, its size and a second launch.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/texture.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "tests/support/x_server.h"

extern char** environ;

namespace tinto {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int exitCode = -1;
  std::string output;  // standard error and standard output together
};

// Starts a program with the test's environment, less the variables named in
// `drop` and with `extra` added; standard output goes to `stdoutFile` when
// one is named. Killed after the timeout.
struct Start {
  std::vector<std::string> args = {};
  std::vector<std::string> extra = {};
  std::vector<std::string> drop = {};
  std::string stdoutFile = {};
  int timeoutSeconds = 120;
};

class Child {
 public:
  explicit Child(const Start& start) {
    std::vector<std::string> env(start.extra);
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      const std::string key = entry.substr(0, entry.find('='));
      bool skip = false;
      for (const std::string& d : start.drop) skip |= key == d;
      for (const std::string& x : start.extra) skip |= x.rfind(key + "=", 0) == 0;
      if (!skip) env.push_back(entry);
    }
    std::vector<char*> argv;
    for (const std::string& a : start.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (start.stdoutFile.empty()) {
      posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, start.stdoutFile.c_str(), O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      pid_ = 0;
      return;
    }
    fd_ = fds[0];
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(start.timeoutSeconds);
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads what the program printed until `text` shows up (true) or the
  // program ends or the seconds pass (false).
  bool WaitFor(const std::string& text, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until || !ReadSome(200)) return false;
    }
    return true;
  }
  // Waits for the end.
  Ran Finish() {
    Ran run;
    while (std::chrono::steady_clock::now() < deadline_ && ReadSome(200)) {
    }
    if (pid_ > 0) {
      if (std::chrono::steady_clock::now() >= deadline_) kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = 0;
    }
    run.output = output_;
    return run;
  }
  const std::string& output() const { return output_; }
  // Asks the program to end, as a window manager's close does.
  void Terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }

 private:
  // False once the program closed its output.
  bool ReadSome(int milliseconds) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      close(fd_);
      fd_ = -1;
      return false;
    }
    output_.append(buffer, size_t(n));
    return true;
  }

  pid_t pid_ = 0;
  int fd_ = -1;
  std::string output_;
  std::chrono::steady_clock::time_point deadline_;
};

Ran RunTinto(Start start) {
  start.args.insert(start.args.begin(), TINTO_PROGRAM);
  start.extra.push_back("SDL_AUDIODRIVER=dummy");
  Child child(start);
  return child.Finish();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

fs::path Folder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("tinto_desktop_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// ---- the command line

TEST(DesktopCommandLine, VersionAndHelpReachTheirReaderOrFail) {
  const Ran version = RunTinto({.args = {"--version"}});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("tinto ") + TINTO_VERSION + "\n");
  // A help or version that cannot be written is no success.
  for (const char* option : {"--help", "--version"}) {
    const Ran full = RunTinto({.args = {option}, .stdoutFile = "/dev/full"});
    EXPECT_EQ(full.exitCode, 1) << option;
    EXPECT_NE(full.output.find("cannot write"), std::string::npos) << full.output;
  }
  for (const char* command : {"convert", "timelapse"}) {
    const Ran full = RunTinto({.args = {command, "--help"}, .stdoutFile = "/dev/full"});
    EXPECT_EQ(full.exitCode, 1) << command;
  }
}

TEST(DesktopCommandLine, WithoutADisplayTheGameSaysSoAndTouchesNothing) {
  const fs::path folder = Folder("no_display");
  const fs::path data = folder / "data";
  const Ran run = RunTinto({.args = {"--data-dir", data.string()}, .drop = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(data));
  // Asked for, a run without a window needs none, and takes --opt=value.
  const Ran headless = RunTinto({.args = {"--headless", "--frames=2", "--size=108x192", "--data-dir=" + data.string()},
                                  .drop = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
  fs::remove_all(folder);
}

TEST(DesktopCommandLine, WithoutItsContentTheProgramSaysWhereItLookedOnce) {
  const fs::path folder = Folder("no_content");
  const fs::path alone = folder / "bin" / "tinto";
  fs::create_directories(alone.parent_path());
  fs::copy_file(TINTO_PROGRAM, alone);
  fs::permissions(alone, fs::perms::owner_all);
  Start start{.args = {alone.string(), "--headless", "--data-dir", (folder / "data").string()}};
  start.extra.push_back("SDL_AUDIODRIVER=dummy");
  Child child(start);
  const Ran run = child.Finish();
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Count(run.output, "\n"), 1u) << run.output;
  EXPECT_NE(run.output.find("content is missing"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find((folder / "bin" / "content").string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find((folder / "share" / "tinto" / "content").string()), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(folder / "data"));
  fs::remove_all(folder);
}

// "Open with Tinto" on a photo: the game starts as always, then shows the
// create screen with that photo picked.
TEST(DesktopCommandLine, APhotoGivenOnTheCommandLineOpensOnTheCreateScreen) {
  const fs::path folder = Folder("photo");
  Texture photo(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) photo.SetPixel(x, y, x < 32 ? Color::RGBA8(200, 40, 40) : Color::RGBA8(40, 90, 220));
  }
  SdlImageCodec codec;
  ASSERT_TRUE(codec.EncodePngFile(photo, (folder / "holiday.png").string()));
  const fs::path shot = folder / "create.png";
  std::ofstream(folder / "start.txt") << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 2.5\n"
                                      << "expect screen create\nscreenshot " << shot.string() << "\n";
  const Ran run = RunTinto({.args = {"--headless", "--data-dir", (folder / "data").string(), "--script",
                                     (folder / "start.txt").string(), "--", (folder / "holiday.png").string()}});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot));
  fs::remove_all(folder);
}

// ---- in a window

// A player with a mouse and a keyboard: the wheel over a row scrolls the
// categories page (a category far below comes into reach), Alt+Left and
// Backspace press the screen's back button, a picture zooms with the wheel.
TEST(DesktopWindow, TheWheelScrollsThePageOverARowAndTheBackKeysLeaveAsTheBackButton) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  XServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  const fs::path folder = Folder("keys");
  const fs::path shot = folder / "zoomed.png";
  std::ofstream(folder / "walk.txt")
      << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\nexpect screen categories\n"
      << "# the wheel over the FOOD row, towards the player: the page goes down\n"
      << "wheel 540 1200 -14\nwait 0.5\n"
      << "tap @category_LOVE/see_all\nwait 1\nexpect screen library\n"
      << "tap @library_grid/love_heart\nwait 1.2\nexpect screen game\n"
      << "wheel 540 1000 3\nwait 0.3\nscreenshot " << shot.string() << "\n"
      << "# zoomed in the top menu steps aside; 0 shows the whole picture and it again\n"
      << "key 0\nwait 1\nkey Alt+Left\nwait 1.2\nexpect screen library\n"
      << "key Backspace\nwait 1.2\nexpect screen categories\n"
      << "quit\n";
  const Ran run = RunTinto({.args = {"--data-dir", (folder / "data").string(), "--size", "540x960", "--script",
                                     (folder / "walk.txt").string()},
                            .extra = {"DISPLAY=" + server.display(), "ASAN_OPTIONS=detect_leaks=0"}});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot)) << run.output;

  // Without the wheel the category is out of reach: the same tap finds no library.
  std::ofstream(folder / "no_wheel.txt")
      << "wait 1\nexpect screen categories\ntap @category_LOVE/see_all\nwait 1\nexpect screen library\nquit\n";
  const Ran unscrolled = RunTinto({.args = {"--data-dir", (folder / "data").string(), "--size", "540x960",
                                            "--script", (folder / "no_wheel.txt").string()},
                                   .extra = {"DISPLAY=" + server.display(), "ASAN_OPTIONS=detect_leaks=0"}});
  EXPECT_EQ(unscrolled.exitCode, 3) << unscrolled.output;
  fs::remove_all(folder);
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
    for (int i = 0; i < 100; ++i) {
      const std::string id = shell("xdotool search --class io.github.tinto.Tinto | head -n 1");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::string();
  };
  auto geometry = [&](const std::string& id) { return shell("xdotool getwindowgeometry " + id); };
  const fs::path folder = Folder("window");
  const fs::path data = folder / "data";
  const std::vector<std::string> env = {display, "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};
  std::ofstream(folder / "wait.txt") << "wait 3\nkey F11\nwait 0.5\nkey F11\nwait 120\n";
  {
    Start start{.args = {TINTO_PROGRAM, "--data-dir", data.string(), "--script", (folder / "wait.txt").string()},
                .extra = env};
    Child first(start);
    const std::string id = windowId();
    ASSERT_FALSE(id.empty()) << first.output();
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
    const Ran second = RunTinto({.args = {"--data-dir", data.string()}, .extra = env});
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("its window was brought to the front"), std::string::npos) << second.output;
    EXPECT_TRUE(first.WaitFor("the window comes forward", 5)) << first.output();
    // F11 twice: full screen and back.
    EXPECT_TRUE(first.WaitFor("full screen ended", 10)) << first.output();
    EXPECT_NE(first.output().find("tinto info: full screen\n"), std::string::npos) << first.output();
    // The player's own size while the game runs; then the window is closed.
    bool resized = false;
    for (int i = 0; i < 50 && !resized; ++i) {
      shell("xdotool windowsize " + id + " 450 800");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      resized = geometry(id).find("Geometry: 450x800") != std::string::npos;
    }
    EXPECT_TRUE(resized) << geometry(id);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    first.Terminate();
    const Ran ended = first.Finish();
    EXPECT_EQ(ended.exitCode, 0) << ended.output;
  }
  EXPECT_EQ(ReadWholeFile(data / "window.txt").bytes, "450x800\n");
  // The next start opens at that size.
  std::ofstream(folder / "short.txt") << "wait 2\nquit\n";
  Start start{.args = {TINTO_PROGRAM, "--data-dir", data.string(), "--script", (folder / "short.txt").string()},
              .extra = env};
  Child again(start);
  const std::string id = windowId();
  ASSERT_FALSE(id.empty()) << again.output();
  EXPECT_NE(geometry(id).find("Geometry: 450x800"), std::string::npos) << geometry(id);
  EXPECT_EQ(again.Finish().exitCode, 0);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tinto
