// The command line and scripted input: what parses, what is refused with
// which line number, and which events a script produces frame by frame.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_app.h"

namespace tinto {
namespace {

using Kind = ScriptCommand::Kind;
using Type = InputEvent::Type;

// The kinds are compared in order, then single fields are spot-checked. Carriage returns, leading
// tabs, trailing comments and a last line without a newline are all part of the input, so a change
// in how lines are split shows up here.
TEST(ScriptParser, ReadsEveryCommandSkippingCommentsAndBlankLines) {
  const char* script =
      "# a comment line\n"
      "tap 540 960\n"
      "\n"
      "press 10.5 20 3   # trailing comment\n"
      "move 11 21 3\n"
      "release 3\n"
      "drag 100 200 300 400 0.5\n"
      "pinch 540 960 200 400 1\n"
      "\tkey Escape\r\n"
      "wait 2\n"
      "pause\nresume\n"
      "screenshot /tmp/out.png\n"
      "quit";
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript(script, commands, error)) << error;
  const Kind kinds[] = {Kind::Tap, Kind::Press, Kind::Move, Kind::Release, Kind::Drag,
                        Kind::Pinch, Kind::Key, Kind::Wait, Kind::Pause, Kind::Resume,
                        Kind::Screenshot, Kind::Quit};
  // Must stop the test on a mismatch: the loop below indexes kinds by the number of commands
  // parsed.
  ASSERT_EQ(commands.size(), std::size(kinds));
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i].kind, kinds[i]) << i;
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[1].line, 4);
  EXPECT_FLOAT_EQ(commands[1].values[0], 10.5f);
  // The third number of a press is its pointer id and is read apart from the coordinates in
  // values. For release the id is the sole argument.
  EXPECT_EQ(commands[1].pointerId, 3);
  EXPECT_EQ(commands[3].pointerId, 3);
  // The duration follows the coordinates in the same array, so for a drag it is the fifth value.
  EXPECT_FLOAT_EQ(commands[4].values[4], 0.5f);
  // The script has a tab before this command and a carriage return after it; neither may end up in
  // the key's name.
  EXPECT_EQ(commands[6].text, "Escape");
  EXPECT_EQ(commands[10].text, "/tmp/out.png");
  EXPECT_EQ(commands[11].line, 14);
}

TEST(ScriptParser, RefusesBadLinesWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* expected;
  };
  // Each expected text is only the start of the message. Several rows sit at an edge: 1e30 still
  // parses as a number and fails on length, while 1e40 is beyond a float's range and is refused as
  // a number. A tap fails with too few and with too many values, and a bare @ names no node, so it
  // gets the same message as a wrong count.
  const Case cases[] = {
      {"jump 1 2", "line 1: unknown command 'jump'"},
      {"wait 1\ntap 10", "line 2: tap takes 2 numbers"},
      {"tap 10 20 30", "line 1: tap takes 2 numbers"},
      {"\n\ntap ten 20", "line 3: 'ten' is not a number"},
      {"press 1 2 10", "line 1: pointer id '10'"},
      {"press 1 2 -1", "line 1: pointer id '-1'"},
      {"release x", "line 1: pointer id 'x'"},
      {"wait -1", "line 1: a duration cannot be negative"},
      {"drag 1 2 3 4 -0.5", "line 1: a duration cannot be negative"},
      {"wait 1e30", "line 1: a duration cannot be longer than 3600 seconds"},
      {"tap 1 2\ndrag 1 2 3 4 99999999", "line 2: a duration cannot be longer than 3600 seconds"},
      {"pinch 1 2 3 4 3600.5", "line 1: a duration cannot be longer than 3600 seconds"},
      {"pinch 1 2 0 100 1", "line 1: pinch distances must be positive"},
      {"key Enter", "line 1: unknown key 'Enter'"},
      {"screenshot", "line 1: screenshot takes one file name"},
      {"wait nan", "line 1: 'nan' is not a number"},
      {"tap 1e40 2", "line 1: '1e40' is not a number"},
      {"quit now", "line 1: quit takes 0 numbers"},
      {"advance -5", "line 1: advance takes seconds from 0"},
      {"advance 40000000", "line 1: advance takes seconds from 0"},
      {"advance", "line 1: advance takes 1 numbers"},
      {"expect screen", "line 1: expect takes what to check and the value wanted"},
      {"expect weather sunny", "line 1: expect cannot check 'weather'"},
      {"expect text @daily_page/date", "line 1: expect text takes a node and the text wanted"},
      {"expect rect @bottom_bar 0 1740 1080", "line 1: expect rect takes a node and its rectangle"},
      {"expect rect bottom_bar 0 1740 1080 1920", "line 1: expect rect takes a node and its rectangle"},
      {"expect rect @bottom_bar 0 low 1080 1920", "line 1: 'low' is not a number"},
      {"tap @", "line 1: tap takes 2 numbers"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript(c.script, commands, error)) << c.script;
    // rfind from position 0 can only match at the start, so this is a "starts with" test that lets
    // the message go on after the expected part.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.script << " -> " << error;
  }
  std::vector<ScriptCommand> commands;
  std::string error;
  // The limit itself is accepted: 3600 seconds passes here, while 3600.5 is refused above.
  EXPECT_TRUE(ParseScript("wait 3600\ndrag 1 2 3 4 3600", commands, error)) << error;
  // A text wanted keeps its words, one space between each.
  ASSERT_TRUE(ParseScript("expect text @daily_page/date DAILY  \xC2\xB7 JAN 4", commands, error)) << error;
  // The same vector held the wait and the drag from the parse before. Finding the expectation at
  // index 0 shows that a parse replaces earlier commands instead of appending to them.
  EXPECT_EQ(commands[0].text, "text");
  EXPECT_EQ(commands[0].expected, "@daily_page/date DAILY \xC2\xB7 JAN 4");
  ASSERT_TRUE(ParseScript("expect rect @bottom_bar 0  1740 1080 1920", commands, error)) << error;
  EXPECT_EQ(commands[0].text, "rect");
  // The rectangle is also kept as text with its spaces collapsed, even though its numbers are
  // checked during parsing.
  EXPECT_EQ(commands[0].expected, "@bottom_bar 0 1740 1080 1920");
}

// Runs a script until it ends; returns every frame's events.
std::vector<std::vector<InputEvent>> Play(const char* script,
                                          std::vector<ScriptPlayer::Actions>* actions = nullptr) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
  // need a void function.
  EXPECT_TRUE(ParseScript(script, commands, error)) << error;
  ScriptPlayer player(std::move(commands));
  std::vector<std::vector<InputEvent>> frames;
  // The guard turns a script that never finishes into a failed frame count instead of a hung test.
  // At 60 frames a second it allows over 160 seconds of script, so longer waits would be cut off.
  for (int guard = 0; guard < 10000 && !player.finished(); ++guard) {
    frames.emplace_back();
    // Fresh for each frame, so a flag or screenshot seen in one entry was set by that very frame.
    ScriptPlayer::Actions frameActions;
    player.Frame(frames.back(), frameActions);
    // Stored before the quit check, so the quitting frame is recorded too and actions[i] belongs
    // to frames[i].
    if (actions != nullptr) actions->push_back(frameActions);
    if (frameActions.quit) break;
  }
  return frames;
}

TEST(ScriptPlayer, TapPressesThenReleasesOnTheNextFrameWithYFlipped) {
  const auto frames = Play("tap 100 20");
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(frames[0].size(), 1u);
  EXPECT_EQ(frames[0][0].type, Type::PointerDown);
  // Script coordinates count y from the top and events count it from the bottom. With a height of
  // 1920, a y of 20 becomes 1900.
  EXPECT_EQ(frames[0][0].position, (Vec2{100, 1900}));
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1][0].type, Type::PointerUp);
  EXPECT_EQ(frames[1][0].position, (Vec2{100, 1900}));
}

TEST(ScriptPlayer, DragMovesOncePerFrameAndEndsWhereItWasTold) {
  const auto frames = Play("drag 0 0 60 0 0.1");  // 6 frames of movement
  // One frame for the press, 0.1 s x 60 = 6 for the moves and one for the release make 8.
  ASSERT_EQ(frames.size(), 8u);
  EXPECT_EQ(frames[0][0].type, Type::PointerDown);
  for (int i = 1; i <= 6; ++i) {
    ASSERT_EQ(frames[size_t(i)].size(), 1u);
    EXPECT_EQ(frames[size_t(i)][0].type, Type::PointerMove);
    // 60 units over 6 frames is 10 a frame, so the first move is already one step away from the
    // press and the sixth reaches the end.
    EXPECT_FLOAT_EQ(frames[size_t(i)][0].position.x, 10.0f * float(i));
  }
  EXPECT_EQ(frames[7][0].type, Type::PointerUp);
  EXPECT_EQ(frames[7][0].position, (Vec2{60, 1920}));
}

TEST(ScriptPlayer, PinchSpreadsTwoFingersFromTheFirstDistanceToTheSecond) {
  const auto frames = Play("pinch 500 960 100 300 0.05");  // 3 frames of movement
  // The press, 0.05 s x 60 = 3 moves and the release take 5 frames, with both fingers going down
  // and up together.
  ASSERT_EQ(frames.size(), 5u);
  ASSERT_EQ(frames[0].size(), 2u);
  EXPECT_EQ(frames[0][0].type, Type::PointerDown);
  EXPECT_EQ(frames[0][1].pointerId, 1);
  EXPECT_FLOAT_EQ(frames[0][1].position.x - frames[0][0].position.x, 100.0f);
  EXPECT_FLOAT_EQ(frames[3][1].position.x - frames[3][0].position.x, 300.0f);
  // The sum is twice the center's x of 500. Together with the distance of 300 it puts the fingers
  // at 350 and 650, so the pinch stays centered while it spreads.
  EXPECT_FLOAT_EQ(frames[3][0].position.x + frames[3][1].position.x, 1000.0f);
  EXPECT_EQ(frames[4][0].type, Type::PointerUp);
  EXPECT_EQ(frames[4][1].type, Type::PointerUp);
}

TEST(ScriptPlayer, WaitLetsFramesPassAndInstantCommandsShareAFrame) {
  std::vector<ScriptPlayer::Actions> actions;
  const auto frames = Play("press 1 1 2\nwait 0.5\nrelease 2\nscreenshot a.png\npause\nresume\n"
                           "key Escape\nquit\ntap 5 5",
                           &actions);
  // press, 30 waiting frames, release; the screenshot ends its frame, so the
  // instant commands after it land on the frame of the key; quit comes on the
  // frame after and stops before the tap.
  ASSERT_EQ(frames.size(), 35u);
  EXPECT_EQ(frames[0][0].pointerId, 2);
  for (size_t i = 1; i <= 30; ++i) EXPECT_TRUE(frames[i].empty()) << i;
  EXPECT_EQ(frames[31][0].type, Type::PointerUp);
  // A release names no position. It takes the one where that pointer was pressed, (1, 1), flipped
  // to y 1919.
  EXPECT_EQ(frames[31][0].position, (Vec2{1, 1919}));
  EXPECT_EQ(frames[31][0].pointerId, 2);
  EXPECT_TRUE(frames[32].empty());
  EXPECT_EQ(actions[32].screenshots, std::vector<std::string>{"a.png"});
  ASSERT_EQ(frames[33].size(), 1u);
  EXPECT_EQ(frames[33][0].type, Type::Key);
  EXPECT_EQ(frames[33][0].key, "Escape");
  EXPECT_TRUE(actions[33].screenshots.empty());
  // Pause and resume are separate flags, so both can be set in one frame without one cancelling
  // the other.
  EXPECT_TRUE(actions[33].pause && actions[33].resume);
  EXPECT_FALSE(actions[33].quit);
  EXPECT_TRUE(frames[34].empty());
  EXPECT_TRUE(actions[34].quit);
}

TEST(ScriptPlayer, InputAfterAScreenshotWaitsForTheNextFrame) {
  std::vector<ScriptPlayer::Actions> actions;
  const auto frames = Play("press 10 10\nscreenshot held.png\nrelease\n", &actions);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0][0].type, Type::PointerDown);
  // The screenshot's frame still has the finger down.
  EXPECT_TRUE(frames[1].empty());
  // The screenshot is asked for in a frame without input. Were the release to share it, the
  // picture would show the finger already lifted.
  EXPECT_EQ(actions[1].screenshots, std::vector<std::string>{"held.png"});
  ASSERT_EQ(frames[2].size(), 1u);
  EXPECT_EQ(frames[2][0].type, Type::PointerUp);
}

TEST(ScriptPlayer, AdvanceMovesTheClockBeforeTheFrameItSharesWithTheNextInput) {
  std::vector<ScriptPlayer::Actions> actions;
  const auto frames = Play("advance 3600\nadvance 86400\ntap 5 5\nadvance 1\n", &actions);
  ASSERT_EQ(frames.size(), 3u);
  // Consecutive advances add up, 3600 + 86400 = 90000, and share the frame of the press that
  // follows them.
  EXPECT_DOUBLE_EQ(actions[0].advanceSeconds, 90000.0);
  EXPECT_EQ(frames[0][0].type, Type::PointerDown);
  // This is the tap's release frame. The last advance waits until the tap is over and, with no
  // input after it, gets a third frame to itself.
  EXPECT_DOUBLE_EQ(actions[1].advanceSeconds, 0.0);
  EXPECT_DOUBLE_EQ(actions[2].advanceSeconds, 1.0);
}

TEST(ScriptPlayer, TapByNameAndExpectAskTheGameAndStopTheScriptWhenItSaysOtherwise) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript("expect screen categories\ntap @row_1/food_apple\n"
                          "expect screen game\ntap @gone\nquit",
                          commands, error))
      << error;
  // The @ selects a different command kind and is not kept in the name.
  EXPECT_EQ(commands[1].kind, Kind::TapNode);
  EXPECT_EQ(commands[1].text, "row_1/food_apple");
  // Captured by reference and never changed, so the tap leads nowhere and the second screen
  // expectation is bound to fail.
  std::string screen = "categories";
  ScriptPlayer player(std::move(commands));
  std::vector<std::string> asked;
  player.SetQueries({[&](std::string_view name, Vec2& center) {
                       asked.emplace_back(name);
                       // Returning false means there is no such node, which is what ends a script
                       // that taps it.
                       if (name != "row_1/food_apple") return false;
                       center = {200.0f, 300.0f};
                       return true;
                     },
                     [&](std::string_view kind, std::string_view) -> std::optional<std::string> {
                       if (kind == "screen") return screen;
                       return std::nullopt;
                     }});
  std::vector<InputEvent> events;
  ScriptPlayer::Actions actions;
  // The expectation holds and takes no frame; the tap goes to the node's center.
  player.Frame(events, actions);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::PointerDown);
  // The center is used as given, without the flip that typed coordinates get; flipped, its y would
  // be 1620.
  EXPECT_EQ(events[0].position, (Vec2{200.0f, 300.0f}));
  EXPECT_TRUE(actions.failure.empty());
  // Cleared between frames so that the size check counts one frame's events only.
  events.clear();
  player.Frame(events, actions);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::PointerUp);
  // The game is elsewhere: the script stops, saying where.
  events.clear();
  player.Frame(events, actions);
  EXPECT_EQ(actions.failure, "line 3: expected screen 'game', found 'categories'");
  // Finished although a tap and a quit are still left: a failure ends the script at once.
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(events.empty());

  // A node that is not there stops it too.
  ASSERT_TRUE(ParseScript("tap @gone\nquit", commands, error));
  // The commands were moved into the first player, so the parse just above has to fill the vector
  // again before it is moved once more.
  ScriptPlayer missing(std::move(commands));
  // The second query may be null here because this script contains no expect.
  missing.SetQueries({[](std::string_view, Vec2&) { return false; }, nullptr});
  missing.Frame(events, actions);
  EXPECT_EQ(actions.failure, "line 1: no active node 'gone' to tap");
  // The quit on the next line is not reached, so a failed script is told apart from one that ended
  // by itself.
  EXPECT_FALSE(actions.quit);
}

TEST(ScriptPlayer, DropHandsTheFileToTheWindowInAFrameOfItsOwn) {
  const auto frames = Play("drop /photos/sea.png\ntap 1 1\n");
  ASSERT_EQ(frames.size(), 3u);
  // Comparing the whole vector also proves that the following tap's press does not share this
  // frame.
  EXPECT_EQ(frames[0], (std::vector<InputEvent>{{Type::Drop, 0, {}, {}, "/photos/sea.png"}}));
  EXPECT_EQ(frames[1].at(0).type, Type::PointerDown);
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_FALSE(ParseScript("drop", commands, error));
  EXPECT_EQ(error, "line 1: drop takes one file path (without spaces)");
}

TEST(ScriptPlayer, QuitEndsTheRunInItsFrame) {
  std::vector<ScriptPlayer::Actions> actions;
  const auto frames = Play("quit\ntap 5 5", &actions);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(frames[0].empty());
  EXPECT_TRUE(actions[0].quit);
}

TEST(AppOptions, ReadsTheOptionsAndRefusesBadOnes) {
  AppOptions options;
  std::string error;
  const std::vector<std::string> good = {"--size", "720x1280", "--data-dir", "/tmp/d",
                                         "--screenshot", "s.png", "--frames", "5",
                                         "--script", "x.txt", "--fullscreen", "--demo",
                                         "--now", "2027-01-31 17:59:50", "--from-notification", "daily"};
  ASSERT_TRUE(ParseAppOptions(good, options, error)) << error;
  EXPECT_EQ(options.width, 720);
  EXPECT_EQ(options.height, 1280);
  EXPECT_TRUE(options.sizeGiven);
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.screenshot, "s.png");
  EXPECT_EQ(options.frames, 5);
  EXPECT_EQ(options.script, "x.txt");
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(options.demo);
  // Stops the test before the optional is dereferenced below.
  ASSERT_TRUE(options.now.has_value());
  EXPECT_EQ(options.now->ToIsoString(), "2027-01-31T17:59:50");
  EXPECT_EQ(options.fromNotification, "daily");

  // Covers missing, empty and malformed values. A size fails on a zero or negative side as well as
  // on being too large, a frame count must be a whole number from 1, and a time needs both date
  // and clock in year-first form.
  const std::vector<std::vector<std::string>> bad = {
      {"--size", "720"}, {"--size", "0x100"}, {"--size", "100x-5"}, {"--size", "9000x10"}, {"--size", "8000x8000"},
      {"--size"},        {"--frames", "0"},   {"--frames", "2.5"},  {"--data-dir", ""},
      {"--bogus"},       {"--screenshot"},      {"--script", ""},
      {"--now"},         {"--now", "2027-01-31"}, {"--now", "31/01/2027 17:59:50"},
      {"--from-notification"}, {"--from-notification", ""}, {"--from-notification", "daily; rm -rf"},
  };
  for (const auto& args : bad) {
    AppOptions ignored;
    // Emptied each round, so a message left by the case before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(ParseAppOptions(args, ignored, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(AppOptions, TakesValuesAfterEqualsAndEndsOptionsAtTwoDashes) {
  AppOptions options;
  std::string error;
  const std::vector<std::string> args = {"--size=720x1280", "--data-dir=/tmp/a=b", "--fullscreen",
                                         "--", "--odd name.csv"};
  ASSERT_TRUE(ParseAppOptions(args, options, error)) << error;
  EXPECT_EQ(options.width, 720);
  // Only the first equals sign separates name from value; later ones belong to the value.
  EXPECT_EQ(options.dataDir, "/tmp/a=b");
  EXPECT_TRUE(options.fullscreen);
  // After the two dashes even an argument that begins with dashes is taken as the file to open.
  EXPECT_EQ(options.open, "--odd name.csv");

  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // An unknown option is reported without its value. Two dashes are not taken as the value of
  // --size, and an empty value after the equals sign is reported as a wrong one, not a missing
  // one. A second picture is refused whether the first came bare or through --open.
  for (const Case& c : std::vector<Case>{
           {{"--size", "540x960", "--bogus"}, "unknown option '--bogus'"},
           {{"--bogus=1"}, "unknown option '--bogus'"},
           {{"--help=yes"}, "--help takes no value"},
           {{"--size", "--"}, "--size needs a value"},
           {{"--size="}, "--size wants"},
           {{"a.csv", "b.csv"}, "one picture at a time"},
           {{"--open", "a.csv", "b.csv"}, "one picture at a time"},
       }) {
    AppOptions ignored;
    error.clear();
    EXPECT_FALSE(ParseAppOptions(c.args, ignored, error)) << c.says;
    // Searches anywhere in the message, so the wording around the fragment is free to change.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tinto
