// The answers to a script's "expect" lines; see script_answers.h.
#include "content/screens/script_answers.h"

#include <vector>

#include "game/game_controller.h"
#include "menus/screen_transition_controller.h"
#include "popups/popup_controller.h"
#include "progression/tutorial.h"

namespace tinto {

namespace {

// The wanted value when it is among the found ones, else all of them
// ("none" for an empty list).
std::string OneOf(const std::vector<std::string>& found, std::string_view expected) {
  // Collects the values in the order found, joined by commas, for the case that none matches: "a"
  // and "b" give "a,b".
  std::string all;
  for (const std::string& value : found) {
    // A match returns at once and drops what was collected, so the other open popups or set flags
    // don't fail the line.
    if (value == expected) return value;
    all += (all.empty() ? "" : ",") + value;
  }
  return all.empty() ? std::string("none") : all;
}

// Scripts compare these names as text, so renaming one here breaks the lines that expect it, and a
// new flag needs its own entry to be seen.
std::vector<std::string> FlagsSet(const GameController& gc) {
  const std::pair<const char*, bool> flags[] = {
      {"isCategory", gc.isCategory()},       {"isLibrary", gc.isLibrary()},
      {"isDaily", gc.isDaily()},             {"isProfile", gc.isProfile()},
      {"isSetting", gc.isSetting()},         {"isCreate", gc.isCreate()},
      {"isSound", gc.isSound()},             {"transited", gc.transited()},
      {"libraryscreen", gc.libraryscreen()}, {"isdailysccreen", gc.isdailysccreen()},
  };
  std::vector<std::string> set;
  for (const auto& [name, on] : flags) {
    if (on) set.emplace_back(name);
  }
  return set;
}

}  // namespace

// A popup or flag line can have several true values at once and goes through OneOf; the screen and
// the tutorial step have one value, returned whatever was expected. The empty result also stands
// for a controller that isn't in the world.
std::optional<std::string> AnswerScriptExpect(World& world, std::string_view kind,
                                              std::string_view expected) {
  if (kind == "screen") {
    const ScreenTransitionController* screens = ScreenTransitionController::Instance(&world);
    if (!screens) return std::nullopt;
    return screens->VisibleScreenId();
  }
  if (kind == "popup") {
    const PopupController* popups = PopupController::Instance(&world);
    if (!popups) return std::nullopt;
    // "none" holds when nothing is open, as OneOf then answers.
    return OneOf(popups->OpenPopupIds(), expected);
  }
  if (kind == "flag") {
    const GameController* gc = GameController::Instance(&world);
    if (!gc) return std::nullopt;
    return OneOf(FlagsSet(*gc), expected);
  }
  if (kind == "tutorial") {
    const Tutorial* tutorial = Tutorial::Instance(&world);
    if (!tutorial) return std::nullopt;
    // Steps count from 1; zero or less answers "none".
    const int step = tutorial->ShownStep();
    return step > 0 ? std::to_string(step) : std::string("none");
  }
  return std::nullopt;
}

}  // namespace tinto
