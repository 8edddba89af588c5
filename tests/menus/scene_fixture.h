// The whole game's world on a TestHost, as the program builds it, over a
// small catalog: DAILY and FOOD with a few 2 x 1 pictures each (two cell
// taps from finished; FOOD has enough more for its library to scroll).
// The return-path and popup tests drive it the way the player does: taps on
// the controls by name, the back key, and the popups' buttons.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/screens/script_answers.h"
#include "content/screens/tinto_scene.h"
#include "game/game_controller.h"
#include "menus/bottom_button_click.h"
#include "menus/navigator.h"
#include "menus/picture_list_item.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/scene/node.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "popups/popup_controller.h"
#include "tests/model/scratch_folder.h"

namespace tinto {

struct SceneWorld {
  SceneWorld() {
    std::string catalog = "[DAILY]\n";
    for (const char* id : {"daily_a", "daily_b"}) catalog += std::string("daily/") + id + ".csv\n";
    catalog += "[FOOD]\n";
    std::vector<std::string> food = {"food_a", "food_b"};
    for (int i = 0; i < 24; ++i) food.push_back("food_more_" + std::to_string(i));
    for (const std::string& id : food) catalog += "food/" + id + ".csv\n";
    WriteText(folder.path() / "content/pictures/catalog.txt", catalog);
    for (const char* id : {"daily_a", "daily_b"}) {
      WriteText(folder.path() / "content/pictures/daily" / (std::string(id) + ".csv"), Pair(id));
    }
    for (const std::string& id : food) {
      WriteText(folder.path() / "content/pictures/food" / (id + ".csv"), Pair(id));
    }
    options.contentDir = folder.path() / "content";
    services = fakes.services();
    t.UseDevice(&services);
    scene = BuildTintoScene(t.host, options);
    gc = scene.gameController;
    menus = scene.menus.menus;
    nav = scene.menus.navigator;
    screens = scene.menus.screens;
    popups = scene.levelComplete.popups;
    t.Frames(2);
    t.Step(5.0);
  }

  static std::string Pair(const std::string& id) {
    return "1\n" + id + "\nFalse,0\nFalse,0\n2,1\n0,0\n0.9,0.3,0.4\n";
  }

  // The active node at "a/b" (b inside a), or null.
  Node* Find(std::string_view path) {
    Node* node = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
      const size_t slash = std::min(path.find('/', start), path.size());
      const std::string_view name = path.substr(start, slash - start);
      node = node ? node->Find(name, false) : t.host.world().Find(name, false);
      if (!node) return nullptr;
      start = slash + 1;
    }
    return node && node->activeInHierarchy() ? node : nullptr;
  }
  // Taps the node at path the way a finger does; fails the test without it.
  void Tap(std::string_view path) {
    Node* node = Find(path);
    ASSERT_NE(node, nullptr) << path;
    t.Tap(TestHost::CenterOf(node));
    Settle();
  }
  void Press(std::string_view path) {
    Node* node = Find(path);
    ASSERT_NE(node, nullptr) << path;
    node->GetComponent<Button>()->Press();
    Settle();
  }
  // Lets a slide (350 ms) and a popup's animation finish.
  void Settle() { t.Step(0.6); }

  PictureInformation* Picture(const std::string& id) const { return FindPicture(*gc, id); }
  std::string Screen() const { return screens->VisibleScreenId(); }
  // Every flag set, comma-separated ("none" for none).
  std::string Flags() { return *AnswerScriptExpect(t.host.world(), "flag", ""); }
  std::string Popups() { return *AnswerScriptExpect(t.host.world(), "popup", ""); }
  // The bottom bar's lit tabs, comma-separated ("none" for none): one at a
  // time when all is well.
  std::string LitTab() const {
    const BottomButtonClick* bar = nav->bottomBar.tabs;
    std::string lit;
    for (const auto& [name, label] : {std::pair{"library", bar->LibraryLabel}, std::pair{"create", bar->SelfieLabel},
                                       std::pair{"profile", bar->ProfileLabel}}) {
      if (label->color == BottomButtonClick::kSelected) lit += (lit.empty() ? "" : ",") + std::string(name);
    }
    return lit.empty() ? std::string("none") : lit;
  }
  // What the tile of a picture shows in a list: its percent, or "done".
  std::string Tile(std::string_view list, std::string_view id) {
    Node* grid = Find(list);
    Node* tile = grid ? grid->Find(id, false) : nullptr;
    const PictureListItem* item = tile ? tile->GetComponent<PictureListItem>() : nullptr;
    if (!item) return "no tile";
    if (item->completedIcon->activeSelf()) return "done";
    return item->progressText->text;
  }

  ScratchFolder folder;
  SceneOptions options;
  FakeDeviceServices fakes;
  DeviceServices services;
  TestHost t;
  TintoScene scene;
  GameController* gc = nullptr;
  UIController* menus = nullptr;
  Navigator* nav = nullptr;
  ScreenTransitionController* screens = nullptr;
  PopupController* popups = nullptr;
};

}  // namespace tinto
