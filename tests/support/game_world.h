// Building a GameController world in a test the way the game builds it: the
// controller on a "controllers" node beside the picture textures' cache,
// made from categories of picture file texts (and a data folder, when the
// test keeps a saved game). Tests that need the coloring screen as the
// player sees it use coloring_screen_world.h on top of this.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/game_controller.h"
#include "model/category_info.h"
#include "model/texture_controller.h"
#include "platform/scene/node.h"
#include "platform/testing/test_host.h"

namespace tinto {

// One category of the given picture file texts.
inline CategoryInfo TestCategory(std::vector<std::string> pictureFiles, std::string name = "TEST") {
  CategoryInfo category;
  category.displayName = std::move(name);
  category.pictureFiles = std::move(pictureFiles);
  return category;
}

// The game's controller in t's world. Its start-up runs now: a store whose
// "FirstLaunch" is not 10 is wiped first, so set preferences afterwards (or
// set "FirstLaunch" to 10 before).
inline GameController* AddGameController(TestHost& t, std::vector<CategoryInfo> categories = {},
                                         std::filesystem::path dataFolder = {}) {
  GameController::Setup setup;
  setup.categoryInfos = std::move(categories);
  setup.dataFolder = std::move(dataFolder);
  Node* controllers = t.root()->CreateChild("controllers");
  controllers->AddComponent<TextureController>();
  return controllers->AddComponent<GameController>(std::move(setup));
}

// Colors every cell of the open picture left with its own number, as a
// player finishing it would, and lets the coloring screen react once (the
// palette, the completion when the screen has one).
inline void FinishOpenPicture(GameController& gc) {
  PictureInformation* picture = gc.State().ActivePictureInfo;
  if (!picture) return;
  for (int y = 0; y < picture->YCells(); ++y) {
    for (int x = 0; x < picture->XCells(); ++x) {
      const int number = picture->ColorNumbers()[size_t(y)][size_t(x)];
      if (number != -1 && picture->Progress()[size_t(y)][size_t(x)] != -1) gc.ColorCell(x, y, number);
    }
  }
  gc.AfterColoring();
}

}  // namespace tinto
