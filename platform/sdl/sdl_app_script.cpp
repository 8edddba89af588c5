// The command line and the script reader and player of the desktop program.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/sdl/sdl_app.h"

#include "platform/core/option_reader.h"
#include "platform/sdl/sdl_input.h"

namespace tinto {
namespace {

// Succeeds only when the whole text is one finite number: "1.5x" stops from_chars before the end
// and fails, and "inf" and "nan", which from_chars does accept, fail the isfinite test. A leading
// '+' or blank fails too. out may already hold the parsed prefix when the result is false, so
// callers must not use it then.
bool ParseFloat(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The same whole-text rule as ParseFloat. A number past int's range fails through ec instead of
// wrapping, and "12x" returns false although out has become 12, so a caller that cares about the
// old value must parse into a local first.
bool ParseInt(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The words are views into the line, so they live only as long as the script text does. Carriage
// returns count as blanks, which lets scripts with CRLF line ends parse the same as the others.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Blanks at the end of the line leave i equal to start; without this test they would add an
    // empty word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// One row describes a command whose arguments are all numbers, so ParseLine can count, parse and
// range-check them without code of its own for each. Commands that take a name, a file or a key
// are handled in ParseLine before the table is searched.
struct CommandShape {
  std::string_view name;
  ScriptCommand::Kind kind;
  int numbers;          // required numbers
  bool optionalId;      // a pointer id may follow the numbers
  int secondsIndex;     // which number is a duration (-1: none)
};

// The longest wait, drag or pinch a script may ask for: one hour.
constexpr float kMaxScriptSeconds = 3600.0f;

// The numbers land in ScriptCommand::values in the order of the line, so no row may ask for more
// than the five that array holds. Advance has no secondsIndex because its limit is
// kMaxAdvanceSeconds, far above the one hour allowed to the durations.
constexpr CommandShape kShapes[] = {
    {"tap", ScriptCommand::Kind::Tap, 2, false, -1},
    {"press", ScriptCommand::Kind::Press, 2, true, -1},
    {"move", ScriptCommand::Kind::Move, 2, true, -1},
    {"release", ScriptCommand::Kind::Release, 0, true, -1},
    {"drag", ScriptCommand::Kind::Drag, 5, false, 4},
    {"pinch", ScriptCommand::Kind::Pinch, 5, false, 4},
    {"wait", ScriptCommand::Kind::Wait, 1, false, 0},
    {"pause", ScriptCommand::Kind::Pause, 0, false, -1},
    {"resume", ScriptCommand::Kind::Resume, 0, false, -1},
    {"quit", ScriptCommand::Kind::Quit, 0, false, -1},
    {"advance", ScriptCommand::Kind::Advance, 1, false, -1},
    {"wheel", ScriptCommand::Kind::Wheel, 3, false, -1},
};

// Must not exceed the size of ScriptPlayer::last_, which Step indexes with the pointer id without
// checking it again; ParseLine is where an id outside 0 to 9 is stopped.
constexpr int kMaxScriptPointers = 10;

// before + 'word' + after, built by appending (GCC 12 warns wrongly about
// chains of string additions at -O3).
std::string Quote(std::string_view before, std::string_view word, std::string_view after) {
  std::string text;
  // The 2 is for the pair of quotes, so the appends below need no further allocation.
  text.reserve(before.size() + word.size() + after.size() + 2);
  text.append(before).append("'").append(word).append("'").append(after);
  return text;
}

// Parses one non-empty line; returns an empty string or what is wrong.
std::string ParseLine(const std::vector<std::string_view>& words, ScriptCommand& command) {
  // Relies on at least one word being there; ParseScript skips blank lines before calling.
  const std::string_view name = words[0];
  const size_t arguments = words.size() - 1;
  if (name == "key") {
    if (arguments != 1) return "key takes one key name";
    // ScriptKeyName gives the name that the player later sends in the key event; an empty result
    // is taken to mean that the key is unknown.
    command.text = ScriptKeyName(words[1]);
    if (command.text.empty()) {
      return Quote("unknown key ", words[1], " (known: Escape, Backspace, Alt+Left, F11, +, -, 0, the arrows, Tab, Shift+Tab, B, W, F)");
    }
    command.kind = ScriptCommand::Kind::Key;
    return {};
  }
  if (name == "expect") {
    // expect text NODE WORDS...: the text shown by a node, spaces and all.
    // expect rect NODE X0 Y0 X1 Y1: where a node lies on the canvas.
    if (words.size() > 1 && words[1] == "rect") {
      float corner = 0.0f;
      // Six arguments are the word rect, the node and four corners. The corners are parsed below
      // only to catch typing errors early: the numbers are dropped and the words themselves go on
      // to the query.
      if (arguments != 6 || words[2].empty() || words[2][0] != '@') {
        return "expect rect takes a node and its rectangle (expect rect @bottom_bar 0 1740 1080 1920)";
      }
      for (size_t i = 3; i < words.size(); ++i) {
        if (!ParseFloat(words[i], corner)) return Quote("", words[i], " is not a number");
      }
    }
    // For these two kinds everything after the kind is joined into expected with single blanks.
    // "expect text @bar/label Well done" gives text "text" and expected "@bar/label Well done", so
    // the query receives the node and the wanted words in one string and has to return that same
    // string for the expectation to hold.
    if (arguments >= 3 && (words[1] == "text" || words[1] == "rect")) {
      command.kind = ScriptCommand::Kind::Expect;
      command.text = std::string(words[1]);
      for (size_t i = 2; i < words.size(); ++i) {
        if (i > 2) command.expected += ' ';
        command.expected += words[i];
      }
      return {};
    }
    // The remaining kinds take exactly a kind and a value. A rect line never gets this far, since
    // it has either failed or returned above.
    if (arguments != 2) return "expect takes what to check and the value wanted (expect screen ID)";
    bool known = false;
    for (std::string_view kind : kScriptExpectKinds) known = known || kind == words[1];
    if (!known) {
      return Quote("expect cannot check ", words[1], " (known: screen, popup, flag, tutorial, text, picture, rect, tab)");
    }
    // Reached by "expect text @NODE" with no words after it: text is a known kind, but two
    // arguments leave nothing to compare with.
    if (words[1] == "text") return "expect text takes a node and the text wanted (expect text @name/label 3)";
    command.kind = ScriptCommand::Kind::Expect;
    command.text = std::string(words[1]);
    command.expected = std::string(words[2]);
    return {};
  }
  // The '@' is cut off here, whereas expect keeps it in its value. A lone "@" is too short for
  // this branch and falls through to the table, where tap fails for having one argument instead of
  // two numbers.
  if (name == "tap" && arguments == 1 && words[1].size() > 1 && words[1][0] == '@') {
    command.kind = ScriptCommand::Kind::TapNode;
    command.text = std::string(words[1].substr(1));
    return {};
  }
  if (name == "drop") {
    if (arguments != 1) return "drop takes one file path (without spaces)";
    command.kind = ScriptCommand::Kind::Drop;
    command.text = std::string(words[1]);
    return {};
  }
  if (name == "screenshot") {
    if (arguments != 1) return "screenshot takes one file name (without spaces)";
    command.kind = ScriptCommand::Kind::Screenshot;
    command.text = std::string(words[1]);
    return {};
  }
  for (const CommandShape& shape : kShapes) {
    if (shape.name != name) continue;
    // The highest argument count, which is also the index of the optional id, because words[0] is
    // the command itself. For press it is 3: "press 10 20 4" has its id in words[3], while "press
    // 10 20" has two arguments and keeps pointer 0.
    const size_t most = size_t(shape.numbers) + (shape.optionalId ? 1 : 0);
    if (arguments < size_t(shape.numbers) || arguments > most) {
      std::ostringstream message;
      message << name << " takes " << shape.numbers << (shape.optionalId ? " numbers and an optional pointer id" : " numbers")
              << ", got " << arguments << " arguments";
      return message.str();
    }
    command.kind = shape.kind;
    for (int i = 0; i < shape.numbers; ++i) {
      if (!ParseFloat(words[size_t(i) + 1], command.values[i])) {
        return Quote("", words[size_t(i) + 1], " is not a number");
      }
    }
    if (shape.secondsIndex >= 0 && command.values[shape.secondsIndex] < 0.0f) {
      return "a duration cannot be negative";
    }
    // Longer waits are surely typing errors, and a count of frames past an
    // int's range would wrap.
    if (shape.secondsIndex >= 0 && command.values[shape.secondsIndex] > kMaxScriptSeconds) {
      return "a duration cannot be longer than 3600 seconds";
    }
    // Advance is checked apart from the durations because it consumes no frames: its seconds are
    // never turned into a frame count, so the one-hour limit has no bearing on it.
    if (shape.kind == ScriptCommand::Kind::Advance &&
        (command.values[0] < 0.0f || command.values[0] > kMaxAdvanceSeconds)) {
      return "advance takes seconds from 0 to 34560000 (400 days)";
    }
    if (shape.kind == ScriptCommand::Kind::Pinch &&
        (command.values[2] <= 0.0f || command.values[3] <= 0.0f)) {
      return "pinch distances must be positive";
    }
    // Only a full argument list contains an id. The optionalId test is needed as well, because for
    // a command without an id a full list ends in an ordinary number.
    if (arguments == most && shape.optionalId) {
      const std::string_view idText = words[most];
      if (!ParseInt(idText, command.pointerId) || command.pointerId < 0 ||
          command.pointerId >= kMaxScriptPointers) {
        return Quote("pointer id ", idText, " is not a whole number from 0 to 9");
      }
    }
    return {};
  }
  // No special form and no table row matched the first word.
  return Quote("unknown command ", name, "");
}

}  // namespace

// Either letter case separates the sides. Both results are written only after all checks pass, so
// a refused text leaves width and height as they were.
bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  // The split is at the first x, so "540x960x2" leaves "960x2" for the height, which ParseInt
  // refuses. A missing side, as in "540x", is an empty text and fails as well.
  if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > kMaxOutputSide || h > kMaxOutputSide) return false;
  // The pixel limit is tighter than the two side limits together: 8192x2048 is exactly 16777216
  // pixels and passes, while 8192x8192 has valid sides but four times the pixels and fails.
  if (int64_t(w) * int64_t(h) > kMaxOutputPixels) return false;
  width = w;
  height = h;
  return true;
}

// Options are stored as they are read, so after a failure the struct holds whatever came before
// the bad one and should not be used. A repeated option overwrites the earlier value, except for
// the picture, where a second one is an error whether it comes from --open or as a plain argument.
bool ParseAppOptions(std::span<const std::string> args, AppOptions& options, std::string& error) {
  OptionReader reader(args);
  while (reader.Next()) {
    if (reader.positional()) {
      // The one argument is a picture to open (what a file manager's "Open
      // with" hands over), the same as --open.
      if (!options.open.empty()) {
        error = Quote("one picture at a time, not ", reader.text(), " as well");
        return false;
      }
      // An empty name has to be refused, because an empty open means that no picture was asked
      // for; storing it would drop the argument silently and also defeat the test for a second
      // picture.
      if (reader.text().empty()) {
        error = "an empty argument is no picture";
        return false;
      }
      options.open = reader.text();
      continue;
    }
    const std::string& arg = reader.name();
    // Both helpers return false with error already filled in by the reader, so the branches below
    // can simply return. A flag is set only after the reader has confirmed that no value was
    // attached to it.
    auto value = [&](std::string& out) { return reader.Value(out, error); };
    auto flag = [&](bool& out) {
      if (!reader.NoValue(error)) return false;
      out = true;
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      if (!flag(options.help)) return false;
    } else if (arg == "--version") {
      if (!flag(options.version)) return false;
    } else if (arg == "--fullscreen") {
      if (!flag(options.fullscreen)) return false;
    } else if (arg == "--headless") {
      if (!flag(options.headless)) return false;
    } else if (arg == "--demo") {
      if (!flag(options.demo)) return false;
    } else if (arg == "--open") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--open needs a picture id or a picture file";
        return false;
      }
      if (!options.open.empty()) {
        error = Quote("one picture at a time, not ", text, " as well");
        return false;
      }
      options.open = text;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
      // Empty is how AppOptions asks for the default folder, so letting it through would put the
      // saves somewhere other than where the command line seemed to say.
      if (options.dataDir.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
    } else if (arg == "--size") {
      if (!value(text)) return false;
      if (!ParseSize(text, options.width, options.height)) {
        error = Quote("--size wants WIDTHxHEIGHT in pixels (for example 540x960, at most 8192 a side and 4096x4096 in all), got ", text, "");
        return false;
      }
      // Records that the size was asked for: without it "--size 540x960" could not be told from
      // the defaults, and a run without a window uses a different default size.
      options.sizeGiven = true;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return false;
      if (options.screenshot.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      // ParseInt writes straight into options.frames, so the value may be out of range at this
      // moment; returning false is what keeps it from being used.
      if (!ParseInt(text, options.frames) || options.frames < 1 || options.frames > 1'000'000) {
        error = Quote("--frames wants a whole number from 1 to 1000000, got ", text, "");
        return false;
      }
    } else if (arg == "--now") {
      if (!value(text)) return false;
      // Parse gives an empty optional for a text it does not accept, and an empty now would mean
      // the machine's time, hence the error instead of carrying on.
      options.now = LocalDateTime::Parse(text);
      if (!options.now) {
        error = Quote("--now wants a local time \"YYYY-MM-DD HH:MM:SS\" from the years " +
                          std::to_string(LocalDateTime::kEarliestYear) + " to " +
                          std::to_string(LocalDateTime::kLatestYear) + ", got ",
                      text, "");
        return false;
      }
    } else if (arg == "--from-notification") {
      if (!value(options.fromNotification)) return false;
      // Accepts 1 to 64 letters, digits, underscores or hyphens. The form alone is checked, not
      // whether such a channel exists. The cast to unsigned char is required because isalnum is
      // undefined for negative values, which bytes above 127 can be where char is signed.
      const bool plain = !options.fromNotification.empty() && options.fromNotification.size() <= 64 &&
                         std::all_of(options.fromNotification.begin(), options.fromNotification.end(),
                                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
      if (!plain) {
        error = Quote("--from-notification wants a channel name (such as daily or not), got ",
                      options.fromNotification, "");
        return false;
      }
    } else if (arg == "--script") {
      if (!value(options.script)) return false;
      // An empty name would run without a script, as if the option were absent.
      if (options.script.empty()) {
        error = "--script needs a file name";
        return false;
      }
    } else {
      error = Quote("unknown option ", arg, "");
      return false;
    }
  }
  return true;
}

// The text is written by hand and nothing ties it to the parsers: a new option, script command,
// expect kind or changed limit has to be entered here too. The defaults and limits quoted, such as
// 540x960, 30 frames and 400 days, repeat values from AppOptions and the constants.
std::string AppUsage(std::string_view program) {
  std::ostringstream out;
  out << "Usage: " << program << " [options] [--] [PICTURE]\n"
      << "       " << program << " <command> [arguments]\n"
      << "\n"
      << "Options:\n"
      << "  --data-dir DIR     keep the saved game and settings in DIR\n"
      << "                     (default: the per-user folder of Tinto)\n"
      << "  --size WxH         window size in pixels (default 540x960)\n"
      << "  --fullscreen       fill the screen\n"
      << "  --screenshot FILE  render without a window, run the frames, write FILE as PNG\n"
      << "  --frames N         frames to run before the screenshot (default 30;\n"
      << "                     with --script, the script decides)\n"
      << "  --script FILE      play scripted input from FILE (see below)\n"
      << "  --headless         run without a window (implied by --screenshot)\n"
      << "  --now \"YYYY-MM-DD HH:MM:SS\"\n"
      << "                     start the game's clock at this local time; it runs on\n"
      << "                     from there (the daily release, countdowns, the bonus)\n"
      << "  --from-notification CHANNEL\n"
      << "                     start as if the player had tapped a reminder of that\n"
      << "                     channel (daily: the daily screen; not: the latest\n"
      << "                     picture in progress)\n"
      << "  --demo             show the engine's demo scene instead of the game\n"
      << "  --help, --version\n"
      << "\n"
      << "Every option takes its value as the next word or after '=' (--size=540x960);\n"
      << "\"--\" ends the options. PICTURE is the same as --open PICTURE.\n"
      << "Without a display the game does not start unless --headless or --screenshot\n"
      << "asks for a run without a window.\n"
      << "\n"
      << "Without a window the output is 1080x1920 unless --size says otherwise.\n"
      << "The canvas is 1080 units across; its height follows the window's shape,\n"
      << "from 1920 (9:16) to 2520 (9:21): --size 1080x2520 plays a 9:21 phone.\n"
      << "\n"
      << "Script commands, one per line, '#' starts a comment. X and Y are layout\n"
      << "units of the canvas from its TOP-LEFT corner, Y growing DOWN;\n"
      << "S is seconds, ID a pointer id 0..9 (default 0). Each frame lasts 1/60 s.\n"
      << "  tap X Y                    press and release\n"
      << "  tap @NAME                  tap the center of the active node named NAME\n"
      << "                             (@A/B: the node B inside the node A)\n"
      << "  press X Y [ID]             press and hold\n"
      << "  move X Y [ID]              move a held pointer\n"
      << "  release [ID]               release a held pointer\n"
      << "  drag X1 Y1 X2 Y2 S         press, move for S seconds, release\n"
      << "  pinch CX CY D1 D2 S        two fingers around (CX, CY), D1 apart, then D2\n"
      << "  wheel X Y N                turn the mouse wheel N notches over (X, Y): N > 0\n"
      << "                             away from the player (zooms a picture in), N < 0\n"
      << "                             towards (scrolls a list down)\n"
      << "  key KEY                    a key as the keyboard sends it: Escape (the device\n"
      << "                             back key), Backspace or Alt+Left (the screen's back\n"
      << "                             button), F11, +, -, 0, Left, Right, Up, Down, Tab,\n"
      << "                             Shift+Tab, B, W, F (see Keys below)\n"
      << "  drop FILE                  drop a file on the window (as from a file manager)\n"
      << "  wait S                     let S seconds of frames pass\n"
      << "  pause | resume             the app goes to the background / comes back\n"
      << "  advance S                  move the game's clock S seconds forward at once\n"
      << "                             (no frames pass; at most 400 days)\n"
      << "  screenshot FILE            write the current frame as PNG\n"
      << "  expect screen ID           the screen shown must be ID (main, game, create,\n"
      << "                             categories, library, profile, settings, daily)\n"
      << "  expect popup ID            the popup ID must be open (expect popup none:\n"
      << "                             no popup open); found: the popups open, the\n"
      << "                             daily bonus, prize, music and photo-list panels\n"
      << "                             and the agreement included\n"
      << "  expect flag NAME           the place flag NAME must be set (isCategory,\n"
      << "                             isLibrary, isDaily, isProfile, isSetting,\n"
      << "                             isCreate, isSound, transited, libraryscreen,\n"
      << "                             isdailysccreen; isSound, libraryscreen and\n"
      << "                             isdailysccreen also as isPictureOpen,\n"
      << "                             inLibraryScreen and cameFromDailyFeed); found:\n"
      << "                             the flags set\n"
      << "  expect tab NAME            the bottom bar's lit tab must be NAME (library,\n"
      << "                             create, profile); found: the tabs lit, or none\n"
      << "  expect tutorial N          the first-run tutorial must show step N (1..12;\n"
      << "                             none: no step shows)\n"
      << "  expect text @NODE WORDS    the node (A/B: B inside A) must show the text\n"
      << "                             WORDS, spaces and all; found: its text, or that\n"
      << "                             it is not shown\n"
      << "  expect rect @NODE X0 Y0 X1 Y1\n"
      << "                             the node's rectangle must be X0..X1, Y0..Y1\n"
      << "                             (canvas units, Y down, to half a unit); found:\n"
      << "                             where it is\n"
      << "  expect picture ID          the picture last opened on the coloring screen\n"
      << "                             must be ID (none: no picture yet)\n"
      << "                             (a failed expect prints the line, the expected\n"
      << "                             and the found value and exits with status 3)\n"
      << "  quit                       end the program\n"
      << "\n"
      << "Keys: Esc the back key; Backspace or Alt+Left the screen's back button;\n"
      << "F11 or Alt+Enter full screen; on a picture the wheel, + (or =), - and 0 zoom\n"
      << "(0: the whole picture), the arrows pan, Tab and Shift+Tab (or ] and [) pick\n"
      << "the next and the previous color, B, W and F the bomb, the wand and the find\n"
      << "zoom. Over a list the wheel scrolls it.\n";
  return out.str();
}

// Goes through the text line by line, cuts each at its first '#', and hands the words to
// ParseLine. The commands keep their own copies of the words, so the text need not outlive the
// call. An empty script is valid and yields no commands.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
  commands.clear();
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Blank and comment lines are counted too, so the number in a message, here or in a failure
    // during play, is the one an editor shows.
    ++lineNumber;
    // The cut comes before the split into words and knows no quoting, so a '#' cannot be part of a
    // file name or of an expected text.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const std::vector<std::string_view> words = SplitWords(line);
    if (!words.empty()) {
      ScriptCommand command;
      command.line = lineNumber;
      const std::string problem = ParseLine(words, command);
      if (!problem.empty()) {
        error = "line " + std::to_string(lineNumber) + ": " + problem;
        return false;
      }
      commands.push_back(std::move(command));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return true;
}

// frameSeconds must not be zero, since Frames divides by it, and must match the frame length the
// caller really runs, or waits and drags last longer or shorter than the script says.
ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, float frameSeconds,
                           float canvasHeight)
    : commands_(std::move(commands)), frameSeconds_(frameSeconds), canvasHeight_(canvasHeight) {}

// Rounds to the nearest frame rather than down, because a float quotient can fall just short of a
// whole number: 0.5 s at 1/60 s gives 30 even if the division yields 29.99999. With the parser's
// limit of 3600 s the count reaches 216000 at most at that rate.
int ScriptPlayer::Frames(float seconds) const {
  return std::max(0, int(std::lround(seconds / frameSeconds_)));
}

// Runs commands until one uses up the frame, so several that take no time can share it: with
// "advance 60", "expect screen main" and "tap 10 10" one call performs the first two and sends the
// tap's press. The actions gathered take effect only once the caller acts on them. A quit ends the
// loop at once, and a failure ends it by making finished() true.
void ScriptPlayer::Frame(std::vector<InputEvent>& events, Actions& actions) {
  actions = Actions{};
  while (!finished() && !actions.quit) {
    const bool usedFrame = Step(commands_[next_], events, actions);
    if (usedFrame) return;
  }
}

// Called once per frame for the current command until that command calls done. False means that no
// frame was used and Frame may go on to the next command, so a branch returning false must first
// have moved next_, or the loop would never end.
bool ScriptPlayer::Step(const ScriptCommand& c, std::vector<InputEvent>& events,
                        Actions& actions) {
  using Type = InputEvent::Type;
  auto emit = [&](Type type, int id, Vec2 p) {
    // Remembers where each pointer was last down or moved, which is what release and the second
    // half of a node tap use, since neither has coordinates of its own.
    if (type != Type::PointerUp) last_[id] = p;
    events.push_back({type, id, p, {}, {}});
  };
  // Resetting frame_ is as important as moving on: each command expects to see frame 0 on its
  // first step.
  auto done = [&] {
    ++next_;
    frame_ = 0;
  };
  // Taken before any branch can call done, which sets frame_ back to 0; f stays the number of this
  // step within the command, starting at 0.
  const int f = frame_++;
  switch (c.kind) {
    case ScriptCommand::Kind::Tap: {
      const Vec2 p = Canvas(c.values[0], c.values[1]);
      // Frame 0 presses and frame 1 releases at the same point, so the engine gets at least one
      // frame with the pointer down.
      emit(f == 0 ? Type::PointerDown : Type::PointerUp, 0, p);
      if (f == 1) done();
      return true;
    }
    case ScriptCommand::Kind::TapNode: {
      if (f == 0) {
        Vec2 center;
        // The node is looked up when the tap starts, not when the script is parsed, so it may
        // appear while the script plays. A player without queries fails in the same way as a
        // missing node.
        if (!queries_.findNode || !queries_.findNode(c.text, center)) {
          actions.failure = "line " + std::to_string(c.line) + ": no active node '" + c.text + "' to tap";
          // Skips every remaining command, which is what stops Frame's loop and makes finished()
          // true; the failure text tells this end from a normal one.
          next_ = commands_.size();
          return false;
        }
        emit(Type::PointerDown, 0, center);
      } else {
        // Releases where the press was made instead of asking for the node again, so the tap stays
        // in place even if the press moves or removes the node.
        emit(Type::PointerUp, 0, last_[0]);
        done();
      }
      return true;
    }
    case ScriptCommand::Kind::Expect: {
      const std::optional<std::string> found =
          queries_.expect ? queries_.expect(c.text, c.expected) : std::nullopt;
      if (!found || *found != c.expected) {
        actions.failure = "line " + std::to_string(c.line) + ": expected " + c.text + " '" +
                          c.expected + "', found " + (found ? "'" + *found + "'" : "nothing");
        next_ = commands_.size();
        return false;
      }
      done();
      return false;
    }
    case ScriptCommand::Kind::Press:
      // One frame and the command is over, yet the pointer stays down: the commands that follow
      // run with it held until a release with the same id.
      emit(Type::PointerDown, c.pointerId, Canvas(c.values[0], c.values[1]));
      done();
      return true;
    case ScriptCommand::Kind::Move:
      emit(Type::PointerMove, c.pointerId, Canvas(c.values[0], c.values[1]));
      done();
      return true;
    case ScriptCommand::Kind::Release:
      emit(Type::PointerUp, c.pointerId, last_[c.pointerId]);
      done();
      return true;
    case ScriptCommand::Kind::Drag: {
      const Vec2 from = Canvas(c.values[0], c.values[1]);
      const Vec2 to = Canvas(c.values[2], c.values[3]);
      // At least one step, so a drag of 0 seconds still moves to its end before the release, and
      // the division below never has a zero under it. A drag of 0.5 s has 30 steps and takes 32
      // frames: the press, 30 moves and the release. At f = 15 it is halfway.
      const int steps = std::max(1, Frames(c.values[4]));
      if (f == 0) {
        emit(Type::PointerDown, 0, from);
      } else if (f <= steps) {
        emit(Type::PointerMove, 0, Vec2::Lerp(from, to, float(f) / float(steps)));
      } else {
        emit(Type::PointerUp, 0, to);
        done();
      }
      return true;
    }
    case ScriptCommand::Kind::Pinch: {
      const Vec2 center = Canvas(c.values[0], c.values[1]);
      const int steps = std::max(1, Frames(c.values[4]));
      // Capped at 1 because the release comes at f = steps + 1; without the cap the fingers would
      // lift a little beyond the final distance.
      const float t = std::min(1.0f, float(f) / float(steps));
      // Each finger stands half the current distance from the center on a horizontal line. From
      // 200 to 600 units apart, halfway through the distance is 400 and half is 200, so the
      // fingers are at center x - 200 and x + 200.
      const float half = 0.5f * (c.values[2] + (c.values[3] - c.values[2]) * std::max(0.0f, t));
      const Vec2 a = center - Vec2{half, 0};
      const Vec2 b = center + Vec2{half, 0};
      if (f == 0) {
        // Uses pointers 0 and 1, so a press still held on either id would get mixed up with the
        // pinch.
        emit(Type::PointerDown, 0, a);
        emit(Type::PointerDown, 1, b);
      } else if (f <= steps) {
        emit(Type::PointerMove, 0, a);
        emit(Type::PointerMove, 1, b);
      } else {
        emit(Type::PointerUp, 0, a);
        emit(Type::PointerUp, 1, b);
        done();
      }
      return true;
    }
    case ScriptCommand::Kind::Key:
      events.push_back({Type::Key, 0, {}, {}, c.text});
      done();
      return true;
    case ScriptCommand::Kind::Wheel: {
      // As the mouse's wheel scrolls: turned towards the player, the content moves up.
      InputEvent wheel{Type::Scroll, 0, Canvas(c.values[0], c.values[1]), {}, {}};
      wheel.scroll = {0.0f, -c.values[2] * kWheelScrollUnits};
      events.push_back(wheel);
      done();
      return true;
    }
    case ScriptCommand::Kind::Drop:
      events.push_back({Type::Drop, 0, {}, {}, c.text});
      done();
      return true;
    case ScriptCommand::Kind::Wait:
      // Waiting 1 s returns true for f = 0 to 59, which is 60 frames; on the next call f is 60 and
      // the following command starts in that same frame. A wait that rounds to 0 frames therefore
      // takes no time at all.
      if (f >= Frames(c.values[0])) {
        done();
        return false;
      }
      return true;
    case ScriptCommand::Kind::Pause:
      actions.pause = true;
      done();
      return false;
    case ScriptCommand::Kind::Resume:
      actions.resume = true;
      done();
      return false;
    case ScriptCommand::Kind::Screenshot:
      // The picture is taken at the end of this frame, so the commands after
      // it wait for the next one: a "release" right after a screenshot must
      // not show in it.
      actions.screenshots.push_back(c.text);
      done();
      return true;
    case ScriptCommand::Kind::Quit:
      // Returning false would normally let the next command run; it is the quit flag in Frame's
      // loop condition that holds the rest of the script back.
      actions.quit = true;
      done();
      return false;
    case ScriptCommand::Kind::Advance:
      // Added up, since several advances can fall into one frame: 10 followed by 20 hands the
      // caller a single jump of 30 seconds.
      actions.advanceSeconds += double(c.values[0]);
      done();
      return false;
  }
  // Every case above returns by itself. Should a kind without a case be added, this skips it, so
  // that Frame's loop does not repeat the same command forever.
  done();
  return false;
}

}  // namespace tinto
