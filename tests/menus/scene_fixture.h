// The whole game's world on a TestHost, as the program builds it, over a
// small catalog: DAILY and FOOD with a few 2 x 1 pictures each (one cell
// tap away from finished). The return-path and popup tests drive it the
// way the player does, through the buttons and the back key.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/screens/tinto_scene.h"
#include "game/game_controller.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "tests/model/scratch_folder.h"

namespace tinto {

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() {
    std::string catalog = "[DAILY]\n";
    for (const char* id : {"daily_a", "daily_b"}) catalog += std::string("daily/") + id + ".csv\n";
    catalog += "[FOOD]\n";
    for (const char* id : {"food_a", "food_b", "food_c"}) catalog += std::string("food/") + id + ".csv\n";
    WriteText(folder.path() / "content/pictures/catalog.txt", catalog);
    for (const char* id : {"daily_a", "daily_b"}) {
      WriteText(folder.path() / "content/pictures/daily" / (std::string(id) + ".csv"), Pair(id));
    }
    for (const char* id : {"food_a", "food_b", "food_c"}) {
      WriteText(folder.path() / "content/pictures/food" / (std::string(id) + ".csv"), Pair(id));
    }
    options.contentDir = folder.path() / "content";
    services = fakes.services();
    t.UseDevice(&services);
  }

  // Builds the world and lets the menus fill their lists.
  void Build() {
    scene = BuildTintoScene(t.host, options);
    gc = scene.gameController;
    menus = scene.menus.menus;
    screens = scene.menus.screens;
    t.Frames(2);
    t.Step(5.0);
  }

  static std::string Pair(const std::string& id) {
    return "1\n" + id + "\nFalse,0\nFalse,0\n2,1\n0,0\n0.9,0.3,0.4\n";
  }

  PictureInformation* Picture(const std::string& id) const { return FindPicture(*gc, id); }
  std::string Screen() const { return screens->VisibleScreenId(); }
  // Lets a slide (350 ms) and a popup's animation finish.
  void Settle() { t.Step(0.6); }

  ScratchFolder folder;
  SceneOptions options;
  FakeDeviceServices fakes;
  DeviceServices services;
  TestHost t;
  TintoScene scene;
  GameController* gc = nullptr;
  UIController* menus = nullptr;
  ScreenTransitionController* screens = nullptr;
};

}  // namespace tinto
