/*
 * Runs a program as a child process for tests and prepares what it reads and leaves behind. A
 * start builds arguments and environment, forks, and ties the child's output to a pipe; reads
 * through that pipe gather the text, and finishing drains it, reaps the child and turns its status
 * into an outcome. The scratch folder wraps this for scripted runs by writing the script, adding
 * its options and keeping the log. The remaining functions work out tap positions, parse picture
 * text into a grid and write a saved record from it.
 */
#include "tests/support/e2e_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"

extern char** environ;

namespace tinto::e2e {
namespace {

// The character after the name must be '=', so "PATH" matches "PATH=/bin" but not "PATHS=/bin";
// the size test comes first to keep that index inside the entry.
bool Named(const std::string& entry, const std::string& name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
}

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The sanitizer settings ./test.sh gives the suite, for a test program
// started some other way (ctest alone, or the program by hand): leaks fail
// a run, except the system libraries' blocks the suppressions name.
const char* const kSanitizerDefaults[] = {
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0",
    "LSAN_OPTIONS=suppressions=" TINTO_SOURCE_DIR "/tests/leak_suppressions.txt:print_suppressions=0",
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
};

// The environment of a run: the test's own, less what the launch drops,
// with the sanitizer settings, no sound device and the launch's variables.
std::vector<std::string> Environment(const Launch& launch, const std::string& display) {
  std::vector<std::string> extra = launch.env;
  auto given = [&](const std::string& name) {
    return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) { return Named(e, name); });
  };
  // The lambda looks at extra as it stands when called, so what is pushed here and on the next
  // line also displaces the test's own values in the loop below.
  if (!given("SDL_AUDIODRIVER")) extra.push_back("SDL_AUDIODRIVER=dummy");
  if (!display.empty()) extra.push_back("DISPLAY=" + display);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const std::string name = NameOf(entry);
    // Dropping affects inherited entries only: a variable the launch sets itself still goes in,
    // and a dropped sanitizer variable comes back with its default below.
    const bool dropped = std::find(launch.drop.begin(), launch.drop.end(), name) != launch.drop.end();
    if (!dropped && !given(name)) env.push_back(entry);
  }
  for (const char* fallback : kSanitizerDefaults) {
    const std::string name = NameOf(fallback);
    const bool present = given(name) || std::any_of(env.begin(), env.end(), [&](const std::string& e) {
                           return Named(e, name);
                         });
    // A sanitizer variable that is already set stays whole; its options are not merged with the
    // default.
    if (!present) env.emplace_back(fallback);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  if (!launch.leakCheck || launch.mode == Mode::Window) {
    // The last of a repeated option counts.
    for (std::string& e : env) {
      if (Named(e, "ASAN_OPTIONS")) e += ":detect_leaks=0";
    }
  }
  return env;
}

}  // namespace

std::string Outcome::Failure() const {
  if (exitCode == 0) return {};
  return "status " + std::to_string(exitCode) + "\n" + output;
}

bool CanOpenWindows() { return OnPath("Xvfb"); }

// A start that fails leaves the reason in output_, with pid_ at 0 and fd_ at -1. Read then returns
// false at once, and Finish reports exit code -1 with that reason.
Game::Game(const Launch& launch) {
  std::string display = launch.display;
  if (launch.mode == Mode::Window && display.empty()) {
    server_ = std::make_unique<XServer>();
    if (!server_->Start(launch.screen)) {
      output_ = "Xvfb did not start";
      return;
    }
    display = server_->display();
  }
  std::vector<std::string> args{launch.program};
  if (launch.mode == Mode::Headless) args.emplace_back("--headless");
  args.insert(args.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> env = Environment(launch, display);
  // Everything the child needs is made before the fork: between fork and
  // exec it only rearranges its files and limits.
  std::vector<char*> argv;
  // These pointers lead into the strings of args and env, so neither vector may change from here
  // until the exec.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* stdoutFile = launch.stdoutFile.empty() ? nullptr : launch.stdoutFile.c_str();
  const rlim_t limit = launch.fileSizeLimit;

  int fds[2];
  if (pipe(fds) != 0) {
    output_ = "no pipe for the program's output";
    return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (stdoutFile != nullptr) {
      const int out = open(stdoutFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) dup2(out, 1);
    } else {
      dup2(fds[1], 1);
    }
    // Errors go to the pipe even when standard output goes to a file; in that case WaitFor and the
    // outcome see standard error only.
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (limit > 0) {
      // The signal as a shell leaves it: the game itself must keep the
      // first write past the limit from killing it. Only the soft limit, so
      // that the test can raise it again from outside without privilege.
      signal(SIGXFSZ, SIG_DFL);
      // Reading the limits first keeps the hard limit as it was when the soft one is set.
      rlimit fileSize{};
      getrlimit(RLIMIT_FSIZE, &fileSize);
      fileSize.rlim_cur = limit;
      setrlimit(RLIMIT_FSIZE, &fileSize);
    }
    // The child's own environment is the one made above; execv passes it on.
    environ = envp.data();
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without running the test program's exit
    // handlers or flushing its copied buffers a second time; the test sees status 127.
    _exit(127);
  }
  // While the parent held this write end open, the pipe would never report its end and Read could
  // not tell that the program had finished.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    output_ = "cannot start " + args[0];
    return;
  }
  pid_ = pid;
  fd_ = fds[0];
  // The time counts from the start of the program, not from the call to Finish.
  deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(launch.timeoutSeconds);
}

Game::~Game() {
  // pid_ is still set only if Finish has not reaped the child; the wait after the kill keeps it
  // from staying behind as a zombie.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

bool Game::Read(int milliseconds) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  // True means the output is still open, not that something arrived: a wait that runs out returns
  // true as well.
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

bool Game::WaitFor(const std::string& text, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The search covers everything read so far, so text that came before this call counts. Waiting
  // in steps of 100 ms lets the time be checked even when the program is silent.
  while (output_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > until || !Read(100)) return output_.find(text) != std::string::npos;
  }
  return true;
}

void Game::Terminate() {
  // The test matters because kill with a pid of 0 would signal the test's own process group.
  if (pid_ > 0) kill(pid_, SIGTERM);
}

Outcome Game::Finish(double seconds) {
  const auto until = seconds < 0 ? deadline_
                                 : std::chrono::steady_clock::now() +
                                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(seconds));
  Outcome outcome;
  // Draining the pipe before waiting for the child matters: a program blocked on a full pipe could
  // not exit.
  while (Read(200)) {
    if (std::chrono::steady_clock::now() > until) {
      if (pid_ > 0) kill(pid_, SIGKILL);
      timedOut_ = true;
      output_ += "\n(killed after its time)";
      break;
    }
  }
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    // A child ended by a signal, including the SIGKILL above, has no exit status and is reported
    // as -1.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Clearing the pid keeps Terminate and the destructor from signalling a number the system may
    // have given to another process.
    pid_ = 0;
  }
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  outcome.timedOut = timedOut_;
  outcome.output = output_;
  return outcome;
}

Outcome RunGame(const Launch& launch) { return Game(launch).Finish(); }

// ---- the scratch folder

Scratch::Scratch(const std::string& name)
    : path_(fs::temp_directory_path() / ("tinto_e2e_" + name + "_" + std::to_string(::getpid()))) {
  // The path is made of the name and the process id, so scratches alive together in one process
  // need different names, or the later one empties the earlier one's folder.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

Scratch::~Scratch() {
  if (!::testing::Test::HasFailure() && std::getenv("TINTO_KEEP_E2E") == nullptr) {
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
}

void Scratch::Write(const fs::path& file, std::string_view text) const {
  // Joining with an absolute path yields that path alone, which is how Play can pass its full
  // script path.
  const fs::path at = path_ / file;
  fs::create_directories(at.parent_path());
  std::ofstream(at, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

std::string Scratch::Read(const fs::path& file) const {
  const FileData data = ReadWholeFile(path_ / file);
  // An unreadable file and an empty one give the same result.
  return data.ok ? data.bytes : std::string();
}

void Scratch::ReturningPlayer(std::string_view morePrefs) const {
  Write("data/prefs.txt", std::string(kReturningPlayerPrefs) + std::string(morePrefs));
}

std::string Scratch::PicturesFolder() const {
  // Returns an entry ready for Launch::env; the configuration folder it names holds the file
  // written here, which points at the pictures folder.
  Write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + (path_ / "pictures").string() + "\"\n");
  return "XDG_CONFIG_HOME=" + (path_ / "config").string();
}

Outcome Scratch::Play(const std::string& script, Launch launch, const std::string& name) const {
  const fs::path file = path_ / (name + ".txt");
  Write(file, script);
  const bool hasData = std::any_of(launch.args.begin(), launch.args.end(), [](const std::string& a) {
    return a == "--data-dir" || a.rfind("--data-dir=", 0) == 0;
  });
  if (!hasData) launch.args.insert(launch.args.begin(), {"--data-dir", data().string()});
  // Before the files named after "--", if there are any.
  const auto end = std::find(launch.args.begin(), launch.args.end(), "--");
  launch.args.insert(end, {"--script", file.string()});
  Outcome outcome = RunGame(launch);
  Write(name + ".log", outcome.output);
  return outcome;
}

TexturePtr Scratch::Image(const std::string& name) const {
  SdlImageCodec codec;
  ImageDecodeResult image = codec.DecodeFile((path_ / name).string());
  EXPECT_TRUE(image) << name << ": " << image.message;
  return image.texture;
}

// ---- writing scripts

std::string Tap(int x, int y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

std::string TapEveryZoomedCell() {
  std::string out;
  // x runs from 60 to 1020 and y from 310 to 1270 in steps of 120, which makes 81 taps, row by
  // row.
  for (int y = 310; y <= 1330; y += 120) {
    for (int x = 60; x <= 1020; x += 120) out += Tap(x, y);
  }
  return out;
}

float PictureFit::Cell() const {
  // 1030 and 1160 are the area's 1080 and 1210 less 25 on both sides. A 50 x 40 picture gets
  // min(20.6, 29, 40) = 20.6 units a cell; a 20 x 20 one is held at 40.
  return std::min({1030.0f / float(width), 1160.0f / float(height), 40.0f});
}
// 540 is the middle of the 1080-unit width, and the added half moves from a cell's edge to its
// center. With 20 columns of 40 units, column 0 lies at 540 + (0.5 - 10) * 40 = 160.
float PictureFit::CanvasX(float x) const { return 540.0f + (x + 0.5f - float(width) / 2.0f) * Cell(); }
float PictureFit::CanvasY(float y) const { return 1155.0f + (y + 0.5f - float(height) / 2.0f) * Cell(); }
int PictureFit::ScriptX(int x) const { return int(CanvasX(float(x))); }
// Turns y over on a canvas 1920 high: for 20 rows, row 0 is at 775 on the canvas and 1145 in the
// script, so it is the lowest row on the screen.
int PictureFit::ScriptY(int y) const { return int(1920.0f - CanvasY(float(y))); }
std::string PictureFit::Line(const char* verb, int x, int y) const {
  return std::string(verb) + " " + std::to_string(ScriptX(x)) + " " + std::to_string(ScriptY(y)) + "\n";
}

// ---- picture files and saved records

PictureGrid ParsePictureGrid(const std::string& text) {
  // The header's fifth line is "width,height"; the rows follow, then one
  // line a palette color.
  PictureGrid grid;
  std::istringstream lines(text);
  std::string line;
  for (int i = 0; i < 5 && std::getline(lines, line); ++i) {
    if (i == 4) std::sscanf(line.c_str(), "%d,%d", &grid.width, &grid.height);
  }
  // The height is tested before a line is taken, so the first palette line is left for the count
  // that follows.
  for (int y = 0; y < grid.height && std::getline(lines, line); ++y) {
    std::istringstream row(line);
    std::string value;
    while (std::getline(row, value, ',')) grid.cells.push_back(std::stoi(value));
  }
  while (std::getline(lines, line)) grid.colors += line.find(',') != std::string::npos;
  // A cell count that does not match the header gives an empty grid, because At computes its index
  // from width and height without a check.
  if (grid.cells.size() != size_t(grid.width) * size_t(grid.height)) return {};
  return grid;
}

PictureGrid ReadPictureGrid(const fs::path& file) {
  const FileData data = ReadWholeFile(file);
  return data.ok ? ParsePictureGrid(data.bytes) : PictureGrid{};
}

// For a 2 x 1 grid with cells 0 and 1, two colors and (1,0) uncolored, progress is [[-1,1]],
// colors_left [0,1], total_colors_left [1,1] and player_progress [[0,0,0]].
std::string SavedRecord(const PictureGrid& grid, const RecordOf& record) {
  auto list = [](const std::vector<int>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
  };
  std::vector<int> left(size_t(grid.colors), 0), total(size_t(grid.colors), 0);
  std::string progress = "[", played = "[";
  for (int y = 0; y < grid.height; ++y) {
    progress += y ? ",[" : "[";
    for (int x = 0; x < grid.width; ++x) {
      const int n = grid.At(x, y);
      const bool open = std::find(record.uncolored.begin(), record.uncolored.end(), std::pair{x, y}) !=
                        record.uncolored.end();
      progress += (x ? "," : "") + std::to_string(open ? n : -1);
      // Blank cells stay -1 in progress but are left out of the counts and the played list; as an
      // index, -1 would fall outside the vectors. Other numbers must be below grid.colors.
      if (n < 0) continue;
      ++total[size_t(n)];
      if (open) {
        ++left[size_t(n)];
      } else {
        // A length of 1 means only the opening bracket is there. The position cannot decide on the
        // comma, since the first cells may be blank or uncolored.
        played += (played.size() > 1 ? ",[" : "[") + std::to_string(x) + "," + std::to_string(y) + "," +
                  std::to_string(n) + "]";
      }
    }
    progress += "]";
  }
  auto flag = [](bool on) { return on ? "true" : "false"; };
  return "{\"has_progress\":true,\"progress\":" + progress + "],\"colors_left\":" + list(left) +
         ",\"total_colors_left\":" + list(total) + ",\"player_progress\":" + played + "],\"id\":\"" + record.id +
         "\",\"completed\":" + flag(record.completed) + ",\"unlocked\":" + flag(record.unlocked) +
         ",\"isvideo\":" + flag(record.isVideo) + "}";
}

}  // namespace tinto::e2e
