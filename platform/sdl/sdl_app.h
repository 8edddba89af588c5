// The desktop program around the engine: the command line, scripted input
// for repeatable runs, and the loop that drives the engine's Host in a window
// or headless. main.cpp only fills in the hooks (the scene builder and the
// subcommands) and calls SdlApp::Main.
//
// Scripts have one command per line; '#' starts a comment. Coordinates are
// layout units of the canvas (1080 across) measured from its top-left corner,
// y growing DOWN, like screen coordinates (the engine's y-up units are
// converted on the way in). Times are seconds; every frame of a scripted run
// lasts exactly 1/60 s, so a script gives the same result every time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/sdl/sdl_input.h"

namespace tinto {

class Host;
class AudioDevice;
class DataFolder;

// ---- command line

struct AppOptions {
  std::string dataDir;  // empty: SDL's per-user folder for "Tinto"
  int width = 540;
  int height = 960;
  bool sizeGiven = false;
  bool fullscreen = false;
  bool headless = false;
  bool demo = false;  // the engine's demo scene instead of the game
  std::string screenshot;  // written after the last frame
  int frames = 30;
  std::string script;
  // The local time the game's clock starts at (it runs on from there);
  // unset: the machine's time.
  std::optional<LocalDateTime> now;
  // The channel of the reminder the game is started from; empty: none.
  std::string fromNotification;
  // The picture to open at the start (--open, or the one argument): the
  // scene builder decides what it names. Empty: none.
  std::string open;
  bool help = false;
  bool version = false;
};

// The longest jump of the game's clock a script may ask for: a year and a
// bit, enough to walk the daily pictures through all their months.
inline constexpr float kMaxAdvanceSeconds = 400.0f * 86400.0f;

// The largest output --size accepts: every side, and pixels in all (a
// headless output and its screenshot are held in memory a few times over).
inline constexpr int kMaxOutputSide = 8192;
inline constexpr int64_t kMaxOutputPixels = 4096 * 4096;

// Reads the options (args without the program name): "--name value" and
// "--name=value" alike, "--" ends the options. False and a message on any
// unknown option, missing value or bad number.
bool ParseAppOptions(std::span<const std::string> args, AppOptions& options, std::string& error);
// "WxH" within the limits above.
bool ParseSize(std::string_view text, int& width, int& height);
std::string AppUsage(std::string_view program);

// ---- scripts

struct ScriptCommand {
  enum class Kind { Tap, TapNode, Press, Move, Release, Drag, Pinch, Key, Wait, Pause, Resume,
                    Screenshot, Expect, Quit, Advance, Drop, Wheel };
  Kind kind = Kind::Wait;
  float values[5] = {0, 0, 0, 0, 0};  // coordinates and seconds, in the line's order
  int pointerId = 0;
  std::string text;  // key name, screenshot or dropped file, node name or what an expect reads
  std::string expected;  // the value an expect wants
  int line = 0;
};

// Parses a whole script. On the first bad line returns false with
// "line N: what is wrong" in error; commands then holds nothing useful.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);

// The kinds an "expect" line may name.
// "text" reads the text a node shows (expect text @NODE/PATH THE WORDS),
// "picture" the id of the picture last opened on the coloring screen.
inline constexpr std::string_view kScriptExpectKinds[] = {"screen", "popup", "flag", "tutorial",
                                                          "text",   "picture", "rect", "tab"};

// Plays parsed commands one frame at a time. Input commands each take at
// least one frame: tap presses in one frame and releases in the next, drag and
// pinch press, then move once per frame for the given seconds, then release.
// wait lets frames pass; pause, resume, screenshot, advance, expect and quit
// take no time. A failed expect (or a tap on a node that is not there) stops
// the script with failure set.
class ScriptPlayer {
 public:
  struct Actions {
    std::vector<std::string> screenshots;  // after this frame is drawn
    // Seconds the game's calendar clock jumps forward before this frame.
    double advanceSeconds = 0.0;
    bool pause = false;
    bool resume = false;
    bool quit = false;
    std::string failure;  // "line N: ..." when an expectation failed
  };
  // What the player asks the game: the center of the active node of a name
  // (layout units, y up; false when there is none) and, for an expect, what
  // the game finds of the kind it names given the value wanted (the value
  // itself when it holds; none when the game cannot tell).
  struct Queries {
    std::function<bool(std::string_view name, Vec2& center)> findNode;
    std::function<std::optional<std::string>(std::string_view kind, std::string_view expected)>
        expect;
  };

  ScriptPlayer(std::vector<ScriptCommand> commands, float frameSeconds = 1.0f / 60.0f,
               float canvasHeight = 1920.0f);

  // This frame's input events (appended, layout units y up) and actions
  // (cleared first).
  void Frame(std::vector<InputEvent>& events, Actions& actions);
  bool finished() const { return next_ >= commands_.size(); }
  void SetQueries(Queries queries) { queries_ = std::move(queries); }
  // Script positions are measured from the canvas's top: a canvas of a new
  // height moves where they land.
  void SetCanvasHeight(float height) { canvasHeight_ = height; }

 private:
  // Runs one frame of the current command; returns true when it used the frame.
  bool Step(const ScriptCommand& command, std::vector<InputEvent>& events, Actions& actions);
  Vec2 Canvas(float x, float yDown) const { return {x, canvasHeight_ - yDown}; }
  int Frames(float seconds) const;

  std::vector<ScriptCommand> commands_;
  float frameSeconds_;
  float canvasHeight_;
  size_t next_ = 0;
  int frame_ = 0;  // frames the current command has run
  Vec2 last_[10];  // last position of each pointer id, for release
  Queries queries_;
};

// ---- the program

// What a scene builder gets besides the Host (whose prefs, fonts and image
// codec are already set).
struct AppContext {
  const AppOptions& options;
  DataFolder& dataFolder;
  std::string contentDir;
  AudioDevice* audio = nullptr;  // a silent device when running without a window
};

// Builds the world's scene: the first screens of the game.
using SceneBuilder = std::function<void(Host& host, AppContext& context)>;
// Builds the picture of the house video (the desktop's rewarded video) into
// the video's own Host, each time one starts.
using HouseVideoBuilder = std::function<void(Host& videoHost, AppContext& context)>;
// Answers a script's "expect KIND VALUE": what the game finds of KIND, which
// is VALUE exactly when the expectation holds (see ScriptPlayer::Queries).
using ScriptExpect =
    std::function<std::optional<std::string>(std::string_view kind, std::string_view expected)>;
// A subcommand gets the arguments after its name and returns the exit code.
using Subcommand = std::function<int(std::span<const std::string> args)>;

struct SubcommandEntry {
  std::string name;
  std::string summary;  // one line for --help
  Subcommand run;
};

// The per-user data folder the game keeps its saves in when no --data-dir
// is given (SDL's pref path for "Tinto").
std::string DefaultDataDir();

// The game's desktop id: the name of its desktop entry, metainfo and icons,
// and its window class.
inline constexpr const char* kAppId = "io.github.tinto.Tinto";

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // no window, an unwritable screenshot, ...
inline constexpr int kExitUsage = 2;    // bad options or a bad script
inline constexpr int kExitExpectation = 3;  // a script's expectation was not met

class SdlApp {
 public:
  SceneBuilder buildScene;
  HouseVideoBuilder buildHouseVideo;
  // Set by the scene builder when the game can answer "expect" lines.
  ScriptExpect scriptExpect;
  std::vector<SubcommandEntry> subcommands;
  // Options the game itself reads before the app sees the command line,
  // listed by --help under "Game options:" (one line each).
  std::string gameOptionsHelp;
  // What --version prints after the name.
  std::string version;

  // The whole program: subcommand or options, then the run.
  int Main(int argc, char** argv);

 private:
  int Run(const AppOptions& options, std::vector<ScriptCommand> script);
};

}  // namespace tinto
