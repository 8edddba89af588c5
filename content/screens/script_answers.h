// What a script's "expect" lines read of the running game: the screen shown,
// the popups open, the place flags set, the lit tab and the tutorial's
// step. Each answer
// is the value the line wanted when the game is there, and otherwise what the game has
// instead (the popups open, the flags set, "none" for nothing), so a failed
// line says where the player really is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tinto {

class World;

// kind is "screen", "popup", "flag", "tab" (the bottom bar's lit tab),
// "text", "picture" or "tutorial" (the step shown, or "none"); none for
// another kind.
std::optional<std::string> AnswerScriptExpect(World& world, std::string_view kind,
                                              std::string_view expected);

}  // namespace tinto
