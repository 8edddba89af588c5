// The answers to a script's "expect" lines; see script_answers.h.
#include "content/screens/script_answers.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "game/game_controller.h"
#include "menus/bottom_button_click.h"
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"
#include "popups/popup_controller.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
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

// Scripts name three place flags as they always have ("isSound",
// "libraryscreen", "isdailysccreen"); each also answers to its plain name.
std::string_view ScriptFlagName(std::string_view name) {
  if (name == "isPictureOpen") return "isSound";
  if (name == "inLibraryScreen" || name == "libraryScreen") return "libraryscreen";
  if (name == "cameFromDailyFeed" || name == "isdailyscreen") return "isdailysccreen";
  return name;
}

std::vector<std::string> FlagsSet(const Places& places) {
  const std::pair<const char*, bool> flags[] = {
      {"isCategory", places.isCategory()},       {"isLibrary", places.isLibrary()},
      {"isDaily", places.isDaily()},             {"isProfile", places.isProfile()},
      {"isSetting", places.isSetting()},         {"isCreate", places.isCreate()},
      {"isSound", places.isPictureOpen()},       {"transited", places.transited()},
      {"libraryscreen", places.inLibraryScreen()}, {"isdailysccreen", places.cameFromDailyFeed()},
  };
  std::vector<std::string> set;
  for (const auto& [name, on] : flags) {
    if (on) set.emplace_back(name);
  }
  return set;
}

// "a/b" is the active node b inside the active node a, as a script's taps
// name them.
Node* FindActiveNode(World& world, std::string_view path) {
  Node* node = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, slash - start);
    node = node ? node->Find(name, /*includeInactive=*/false) : world.Find(name, /*includeInactive=*/false);
    if (!node) return nullptr;
    start = slash + 1;
  }
  return node && node->activeInHierarchy() ? node : nullptr;
}

// "PATH WORDS": the node's path and the text it shows (its own text, else
// the first active one inside it).
std::string ShownText(World& world, std::string_view expected) {
  const size_t space = expected.find(' ');
  const std::string_view path = expected.substr(0, space);
  const std::string_view name = !path.empty() && path[0] == '@' ? path.substr(1) : path;
  std::string answer(path);
  Node* node = FindActiveNode(world, name);
  if (!node) return answer + " (no such node shown)";
  const Text* text = node->GetComponent<Text>();
  if (!text) text = node->GetComponentInChildren<Text>();
  if (!text) return answer + " (shows no text)";
  return answer + " " + text->text;
}

// "PATH X0 Y0 X1 Y1": the node's rectangle on the canvas (y down from the
// top) must be the one given, to half a unit; found: where it is.
std::string PlacedAt(World& world, std::string_view expected) {
  std::istringstream words{std::string(expected)};
  std::string path;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  words >> path >> x0 >> y0 >> x1 >> y1;
  const std::string_view name = !path.empty() && path[0] == '@' ? std::string_view(path).substr(1) : path;
  Node* node = FindActiveNode(world, name);
  if (!node) return path + " (no such node shown)";
  const float top = world.root()->rect.WorldRect().yMax();
  const Rect r = node->rect.WorldRect();
  const float left = r.x, right = r.xMax(), upper = top - r.yMax(), lower = top - r.y;
  constexpr float kSlack = 0.5f;
  if (std::abs(left - x0) <= kSlack && std::abs(right - x1) <= kSlack && std::abs(upper - y0) <= kSlack &&
      std::abs(lower - y1) <= kSlack) {
    return std::string(expected);
  }
  std::ostringstream found;
  found << path << ' ' << std::lround(left) << ' ' << std::lround(upper) << ' ' << std::lround(right) << ' '
        << std::lround(lower);
  return found.str();
}

}  // namespace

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
    const Navigator* navigator = Navigator::Instance(&world);
    if (!navigator) return std::nullopt;
    const std::string_view flag = ScriptFlagName(expected);
    std::string found = OneOf(FlagsSet(navigator->place()), flag);
    return found == flag ? std::string(expected) : found;
  }
  if (kind == "tab") {
    const Navigator* navigator = Navigator::Instance(&world);
    const BottomButtonClick* tabs = navigator ? navigator->bottomBar.tabs : nullptr;
    if (!tabs) return std::nullopt;
    std::vector<std::string> lit;
    for (const auto& [name, label] : {std::pair{"library", tabs->LibraryLabel}, std::pair{"create", tabs->SelfieLabel},
                                       std::pair{"profile", tabs->ProfileLabel}}) {
      if (label && label->color == BottomButtonClick::kSelected) lit.emplace_back(name);
    }
    return OneOf(lit, expected);
  }
  if (kind == "text") return ShownText(world, expected);
  if (kind == "rect") return PlacedAt(world, expected);
  if (kind == "picture") {
    const GameController* gc = GameController::Instance(&world);
    if (!gc) return std::nullopt;
    return gc->State().ActivePictureInfo ? gc->State().ActivePictureInfo->Id() : std::string("none");
  }
  if (kind == "tutorial") {
    const Tutorial* tutorial = Tutorial::Instance(&world);
    if (!tutorial) return std::nullopt;
    const int step = tutorial->ShownStep();
    return step > 0 ? std::to_string(step) : std::string("none");
  }
  return std::nullopt;
}

}  // namespace tinto
