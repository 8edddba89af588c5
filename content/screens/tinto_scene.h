// The game's world: the controllers the screens work with and the screens
// themselves. The game starts on the categories screen; a picture asked for
// opens on the coloring screen straight away, and its back button leads to
// the menus.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "content/screens/create_screen.h"
#include "content/screens/game_screen.h"
#include "content/screens/menu_popups.h"
#include "content/screens/menu_screens.h"
#include "content/screens/progression_screens.h"
#include "content/screens/level_complete_popup_screen.h"
#include "content/screens/services_screens.h"
#include "content/screens/tutorial_screen.h"

namespace tinto {

class Host;
class AudioDevice;
class AudioPlayer;
class GameController;
class PictureInformation;
class SaveNotice;

struct SceneOptions {
  std::filesystem::path contentDir;  // holds pictures/ and assets/
  // The app's data folder (save.json); empty keeps the game in memory.
  std::filesystem::path dataFolder;
  // A picture id of the catalog, or the path of a picture file; empty starts
  // on the categories screen.
  std::string openPicture;
  // A photo (PNG or JPEG) to make a picture of, as if picked on the create
  // screen: the game starts as it always does, then goes there with it.
  std::string openImage;
  AudioDevice* audio = nullptr;  // null: no sound
  // The loader, the start panel and, on a first start, the agreement
  // before the game shows.
  bool startUp = false;
};

struct TintoScene {
  GameController* gameController = nullptr;
  GameScreen game;
  MenuScreens menus;
  CreateScreen create;
  ProgressionScreens progression;
  LevelCompletePopupScreen levelComplete;
  MenuPopups menuPopups;
  ServicesScreens services;
  TutorialScreen tutorial;
  // The coloring screen's effects voice; null without an audio device.
  AudioPlayer* effects = nullptr;
  // Tells the player when saving fails, and when it works again.
  SaveNotice* saveNotice = nullptr;
  // Whether the asked-for picture was found and opened.
  bool opened = false;
  // Why the picture asked for did not open; empty when it did or none was asked for.
  std::string openError;
};

// Builds the world in the host's root. The scene's own state lives on a
// component of the root, so it goes with the world.
TintoScene BuildTintoScene(Host& host, const SceneOptions& options);

// The picture with this id, or null.
PictureInformation* FindPicture(GameController& controller, const std::string& id);

}  // namespace tinto
