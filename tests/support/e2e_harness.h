// The end-to-end tests' way of running the real tinto program: one start of
// it (headless, in a window on a private Xvfb server, or as its arguments
// say) with the sanitizer settings the test suite uses, its output and exit
// status collected, killed when it runs past its time; a scratch folder per
// test for its data folder, scripts, logs and screenshots; and the few facts
// about the coloring screen and picture files that scripts are written from.
//
//   Scratch scratch("menus");
//   scratch.ReturningPlayer();
//   const Outcome run = scratch.Play("wait 3\nexpect screen categories\nquit\n", {.mode = Mode::Headless});
//   EXPECT_EQ(run.Failure(), "");
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/texture.h"
#include "tests/support/x_server.h"

namespace tinto::e2e {

namespace fs = std::filesystem;

// How a start shows the game.
enum class Mode {
  Plain,     // as the arguments say: a command, --screenshot, --headless, or the test's own display
  Headless,  // --headless goes before the arguments
  Window,    // a window on a private Xvfb server started for this run
};

// One start of the program.
struct Launch {
  std::vector<std::string> args = {};  // after the program's name
  Mode mode = Mode::Plain;
  std::vector<std::string> env = {};   // NAME=value, over the test's own environment
  std::vector<std::string> drop = {};  // names taken out of the environment
  // A window run's X server screen; a window run names the server's display
  // in DISPLAY (set `display` to use a server the test started itself).
  std::string screen = "1280x1024x24";
  std::string display = {};
  // The leak check stays on unless turned off here. Window runs always turn
  // it off: on a loaded machine it now and then reports a block allocated by
  // code no library loaded at exit holds (the X and D-Bus client libraries
  // keep a few allocations until exit), which no suppression can name.
  bool leakCheck = true;
  std::string program = TINTO_PROGRAM;
  std::string stdoutFile = {};         // standard output to this file instead
  rlim_t fileSizeLimit = 0;            // above 0: writes past this many bytes a file fail (a full disk)
  // Killed with SIGKILL after this; long enough for the longest walk on a
  // busy machine (CTest's own limit for the test usually comes first).
  int timeoutSeconds = 600;
};

// How a run ended.
struct Outcome {
  int exitCode = -1;     // -1 when a signal ended it or it never started
  bool timedOut = false;
  std::string output;    // standard output and error together, as they came
  // "" for a run that ended with status 0; otherwise its status and output,
  // so that EXPECT_EQ(run.Failure(), "") shows what went wrong.
  std::string Failure() const;
};

// Whether window runs can start here (Xvfb is installed).
bool CanOpenWindows();
// Whether an executable of this name is on PATH.
using ::tinto::OnPath;

// A running start of the program, its output read as the test asks.
class Game {
 public:
  explicit Game(const Launch& launch);
  ~Game();  // kills it when still running
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }
  // Reads what the program printed, waiting at most milliseconds for it;
  // false once the program closed its output.
  bool Read(int milliseconds);
  // Reads until text shows up (true), or the program ends or the seconds
  // pass (false).
  bool WaitFor(const std::string& text, double seconds);
  // Asks the program to end, as a window manager's close does.
  void Terminate();
  // Waits for the end: until the launch's time is up, or for the seconds
  // given from now; SIGKILL then.
  Outcome Finish(double seconds = -1);

 private:
  std::unique_ptr<XServer> server_;
  pid_t pid_ = 0;
  int fd_ = -1;
  bool timedOut_ = false;
  std::string output_;
  std::chrono::steady_clock::time_point deadline_;
};

// Starts the program and waits for its end.
Outcome RunGame(const Launch& launch);

// The preferences of a player who has been here before: the agreement
// accepted and the tutorial skipped, on a store the game does not wipe.
inline constexpr std::string_view kReturningPlayerPrefs =
    "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\ni Tutorial=1\n";

// A folder of its own for a test, under the system's temporary folder: the
// game's data folder in it ("data"), and the scripts, logs and screenshots
// of its runs. Emptied when made; removed at the end unless the test failed
// or TINTO_KEEP_E2E is set, so a failed run keeps its files to look at.
class Scratch {
 public:
  explicit Scratch(const std::string& name);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& path() const { return path_; }
  fs::path data() const { return path_ / "data"; }
  // A file's path in the folder, as text (for scripts and arguments).
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Writes a file (a path relative to the folder, or absolute), making its
  // folders; reads one back ("" when it cannot be read).
  void Write(const fs::path& file, std::string_view text) const;
  std::string Read(const fs::path& file) const;
  // data/prefs.txt of a player who has been here before, and more lines.
  void ReturningPlayer(std::string_view morePrefs = {}) const;
  // The desktop's Pictures folder, "pictures" in this folder (not made
  // yet; the gallery lists it, saves go into it), for the runs whose
  // environment holds the variable returned.
  std::string PicturesFolder() const;

  // Plays a script: written to NAME.txt, given with --script after the
  // launch's arguments (and --data-dir data() before them unless the
  // arguments name one); the output is kept in NAME.log.
  Outcome Play(const std::string& script, Launch launch = {}, const std::string& name = "run") const;
  // A screenshot (or any image) in the folder, decoded; null, with a
  // failure recorded, when it cannot be read.
  TexturePtr Image(const std::string& name) const;

 private:
  fs::path path_;
};

// ---- writing scripts

// A script's tap at a point in its units (y down from the top of the canvas).
std::string Tap(int x, int y);

// Taps over every cell the picture area shows when zoomed in all the way
// (9 x 10 cells of 120 units between the top bar and the power-ups, below
// the tutorial's Skip control). Where the tutorial's zoom lands is the
// game's own pick, so its scripts tap them all: a tap on a cell of another
// color, or on the overlay once the step has moved on, changes nothing.
std::string TapEveryZoomedCell();

// Where a picture of width x height cells lies on the coloring screen as it
// opens: cells of 40 units at the most, fitted into the picture area (1080 x
// 1210 units above the power-ups, 25 units of padding) and centered in it.
struct PictureFit {
  int width = 0;
  int height = 0;

  float Cell() const;
  // The center of column x and of row y on the canvas, y up (as screenshots
  // count their rows).
  float CanvasX(float x) const;
  float CanvasY(float y) const;
  // The same in the script's units, y down.
  int ScriptX(int x) const;
  int ScriptY(int y) const;
  // "VERB X Y" on a cell's center, e.g. Line("press", 3, 4).
  std::string Line(const char* verb, int x, int y) const;
  std::string Tap(int x, int y) const { return Line("tap", x, y); }
};

// ---- picture files and saved records

// The grid of a picture file: its color numbers row by row (row 0 first in
// the file) and the number of its palette colors.
struct PictureGrid {
  int width = 0;
  int height = 0;
  int colors = 0;
  std::vector<int> cells;  // y * width + x; -1 for a blank cell
  int At(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
  PictureFit Fit() const { return {width, height}; }
};
// An empty grid when the file cannot be read.
PictureGrid ReadPictureGrid(const fs::path& file);
PictureGrid ParsePictureGrid(const std::string& text);

// A saved record of the picture, colored cell by cell in reading order but
// for the cells in `uncolored`, in the form the game writes.
struct RecordOf {
  std::string id;
  std::vector<std::pair<int, int>> uncolored = {};
  bool completed = false;
  bool unlocked = true;
  bool isVideo = true;
};
std::string SavedRecord(const PictureGrid& grid, const RecordOf& record);

}  // namespace tinto::e2e

// Skips the test where window runs cannot start.
#define TINTO_E2E_NEEDS_WINDOWS()                                          \
  if (!::tinto::e2e::CanOpenWindows()) GTEST_SKIP() << "Xvfb is not installed"
