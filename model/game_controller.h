// The game controller: the single controller of the game. This file holds
// the game's state (the categories and their pictures, the played pictures,
// the open picture, the power-up stock, the place flags), its start-up and
// the saved game "save.json"; the coloring screen's members join it from
// game/game_controller_*.cpp.
//
// Start-up runs when the component is attached (Awake): the finished-picture
// count is read, the preferences store is wiped once on a first launch, the
// pictures are built from the categories handed over in the Setup and the
// saved game is restored. The saved game is written when the app is paused,
// quits or the controller is destroyed, when a picture is finished or a
// picture made from a photo is added, and at most once a minute while
// something is marked dirty.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/category_info.h"
#include "model/picture_information.h"
#include "platform/scene/node.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class Prefs;

class GameController : public SingletonComponent<GameController> {
 public:
  // What the screen configuration hands over at creation.
  struct Setup {
    // The categories in display order, with their picture file texts.
    std::vector<CategoryInfo> categoryInfos;
    // The app's private data folder: save.json and /CustomPictures live here.
    // Empty keeps everything in memory (nothing is read or written).
    std::filesystem::path dataFolder;
  };

  // Seconds between two automatic saves while something changed.
  static constexpr double kAutosaveSeconds = 60.0;
  // The saved game must fit in memory at once; a larger file is moved aside.
  static constexpr uint64_t kMaxSaveFileBytes = 512ull * 1024 * 1024;

  GameController() = default;
  explicit GameController(Setup setup);

  // ---- the saved game

  std::string SaveFilePath() const;
  // Builds the picture lists and restores the saved game. Runs at creation.
  void Load();
  // Writes the saved game atomically; false (logged) when it could not.
  bool Save();
  // Something the saved game holds has changed (a cell colored, a power-up
  // spent); the next minute's check writes it.
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Writes the saved game when something changed; false only on a failed write.
  bool SaveIfDirty();
  // A picture was just finished: its progress is written at once.
  void NotePictureFinished() { Save(); }
  // A picture made from a photo: kept for the rest of the run, started
  // (0 %), added to the played pictures and written at once so it is still
  // listed after a crash.
  PictureInformation* AddUserCreatedPicture(std::string fileText);
  // Adds a picture to the played ones unless it is already there.
  void AddPlayedPicture(PictureInformation* pictureInfo);
  // The folder of the pictures made from photos.
  std::filesystem::path CreatePictureFolder() const;

  // ---- state

  const std::vector<CategoryInfo>& CategoryInfos() const { return categoryInfos; }
  std::vector<CategoryInfo>& CategoryInfos() { return categoryInfos; }
  void AddCurrency(int amount) { CurrencyAmount += amount; }
  void InitPictureSettingsNumbers();
  // True on its first call after start only.
  bool CountsCategorTimer();
  // Bound to the button that dismisses the congratulation panel for good.
  void isCheckDestoyPopup();

  std::vector<PictureInformation*> PictureInfos;
  std::vector<PictureInformation*> PlayedPictureInfos;
  PictureInformation* ActivePictureInfo = nullptr;
  int CurrencyAmount = 0;
  int bombQuant = 3;
  int wandQuant = 3;
  int zoomQuant = 3;
  std::vector<std::vector<int>> secretPictureNumbers;
  int countDonePictures = 0;
  bool countsCategDaily = false;
  bool isCategory = true;
  bool isLibrary = false;
  bool isDaily = false;
  bool isProfile = false;
  bool isSetting = false;
  bool isCreate = false;
  bool isSound = false;
  bool transited = false;

  // The congratulation panel, removed once it has been dismissed for good.
  NodeRef congratsPanel;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  Prefs* prefs() const;
  double Now() const;
  // Moves an unreadable saved game aside so the next save cannot replace it.
  void SetBrokenSaveAside(const std::string& why);
  PictureInformation* Keep(std::unique_ptr<PictureInformation> picture);

  std::vector<CategoryInfo> categoryInfos;
  std::filesystem::path dataFolder_;
  // Owns every picture for the life of the controller; the lists point here.
  std::vector<std::shared_ptr<PictureInformation>> pictures_;
  bool dirty_ = false;
  double lastSaveTime_ = 0.0;
};

}  // namespace tinto
