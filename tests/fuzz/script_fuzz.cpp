// Scripts for --script: any bytes as a script. One that parses is played
// for up to 2000 frames; every event it makes names a pointer the canvas
// knows and a position that is a number.
#include <cmath>

#include "tests/fuzz/fuzz_support.h"
#include "platform/sdl/sdl_app.h"

using namespace tinto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseScript(fuzz::Text(data, size), commands, error)) {
    fuzz::Require(error.rfind("line ", 0) == 0, "a refused script does not say which line");
    return 0;
  }
  ScriptPlayer player(std::move(commands));
  std::vector<InputEvent> events;
  ScriptPlayer::Actions actions;
  for (int frame = 0; frame < 2000 && !player.finished(); ++frame) {
    events.clear();
    player.Frame(events, actions);
    for (const InputEvent& e : events) {
      fuzz::Require(e.pointerId >= 0 && e.pointerId < 10, "a pointer id out of range");
      fuzz::Require(std::isfinite(e.position.x) && std::isfinite(e.position.y), "a position not a number");
    }
  }
  return 0;
}
