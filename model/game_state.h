// The game's state and its saved game: the categories and their pictures,
// the played pictures, the open picture, the power-up stock and the
// counters, the start-up against the preferences store, and "save.json" in
// the data folder. It knows nothing about nodes or screens, so it is tested
// on its own; GameController (game/game_controller.h) holds one and hands it
// to the parts that need it.
//
// Start-up (StartUp, run by GameController when it is attached): the
// finished-picture count is read, the preferences store is wiped once on a
// first launch, the pictures are built from the categories handed over in
// the Setup and the saved game is restored. The saved game is written when
// the app is paused, quits or the controller is destroyed, when a picture is
// finished or a picture made from a photo is added, and at most once a
// minute while something is marked dirty (AutosaveIfDue).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/catalog.h"
#include "model/category_info.h"
#include "model/picture_information.h"

namespace tinto {

class Prefs;

class GameState {
 public:
  // What the screen configuration hands over at creation.
  struct Setup {
    // The categories in display order, with their picture file texts.
    std::vector<CategoryInfo> categoryInfos;
    // The app's private data folder: save.json and /CustomPictures live here.
    // Empty keeps everything in memory (nothing is read or written).
    std::filesystem::path dataFolder;
    // The date of the first category's first picture (the daily pictures).
    LocalDateTime firstDailyDate = kDefaultFirstDailyDate;
  };

  // The time saves are measured on, in seconds; none counts as 0. The
  // controller hands in the frame clock.
  std::function<double()> clock;

  // Seconds between two automatic saves while something changed.
  static constexpr double kAutosaveSeconds = 60.0;
  // The saved game must fit in memory at once; a larger file is moved aside.
  static constexpr uint64_t kMaxSaveFileBytes = 512ull * 1024 * 1024;

  GameState() = default;
  explicit GameState(Setup setup);
  // The set-up this state was made from, its pictures left out: a copy of
  // the controller starts afresh from it.
  Setup CopyOfSetup() const;

  // ---- start-up and the saved game

  // Reads the finished count, wipes the store on a first launch, Load()s and
  // stores the vibration default. Without a store (null) nothing is kept.
  void StartUp(Prefs* prefs);
  std::string SaveFilePath() const;
  // Builds the picture lists and restores the saved game.
  void Load();
  // Writes the saved game atomically; false (logged) when it could not.
  bool Save();
  // Hears the result of every save that had a data folder to write to: the
  // save notice tells the player when saving fails and when it works again.
  std::function<void(bool saved)> onSaveResult;
  // The last save failed because the disk (or the file-size limit) had no
  // room for it.
  bool lastSaveFoundDiskFull() const { return lastSaveDiskFull_; }
  // Where the saved game this start could not read was kept (its own place
  // when it could not be moved); empty when it was read.
  const std::string& unreadableSaveAside() const { return unreadableSaveAside_; }
  // Something the saved game holds has changed (a cell colored, a power-up
  // spent); the next minute's check writes it.
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Writes the saved game when something changed; false only on a failed write.
  bool SaveIfDirty();
  // The minute's check: writes when dirty and a minute has passed since the
  // last write (a failed write waits a full minute too).
  void AutosaveIfDue();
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

  // ---- the pictures and counters

  // Fixed after creation: the pictures read their file texts from here.
  const std::vector<CategoryInfo>& CategoryInfos() const { return categoryInfos; }
  // The date the first daily picture belongs to (from the catalog).
  const LocalDateTime& FirstDailyDate() const { return firstDailyDate_; }
  void AddCurrency(int amount) { CurrencyAmount += amount; }
  void InitPictureSettingsNumbers();
  // True on its first call after start only.
  bool CountsCategoryTimer();

  // Every built-in picture once, in category order, then file order.
  std::vector<PictureInformation*> PictureInfos;
  // The pictures with a saved record, in record order, then those opened since.
  std::vector<PictureInformation*> PlayedPictureInfos;
  // The picture open on the coloring screen.
  PictureInformation* ActivePictureInfo = nullptr;
  int CurrencyAmount = 0;
  // The most of one power-up a player holds: prizes past it are capped, so
  // a stock never overflows and always fits its badge.
  static constexpr int kMaxPowerUpStock = 9999;
  // stock plus amount, kept within 0 ... kMaxPowerUpStock.
  static int AddToStock(int stock, int64_t amount) {
    const int64_t sum = int64_t(stock) + amount;
    return int(sum < 0 ? 0 : sum > kMaxPowerUpStock ? kMaxPowerUpStock : sum);
  }
  // The power-up stock.
  int bombCount = 3;
  int wandCount = 3;
  int zoomCount = 3;
  // Which picture of each category is a secret one (counted from the end).
  std::vector<std::vector<int>> secretPictureNumbers;
  int countDonePictures = 0;
  bool countsCategoryDaily = false;

 private:
  double Now() const { return clock ? clock() : 0.0; }
  // Moves an unreadable saved game aside (or copies its text there) so the
  // next save cannot replace it.
  void SetBrokenSaveAside(const std::string& why, const std::string* text);
  std::string BrokenSavePath() const;
  // Keeps a copy of a saved game some of whose records could not be read.
  void KeepCopyOfSave(const std::string& text);
  PictureInformation* Keep(std::unique_ptr<PictureInformation> picture);

  std::vector<CategoryInfo> categoryInfos;
  std::filesystem::path dataFolder_;
  LocalDateTime firstDailyDate_;
  // Save's work, before the result is reported.
  bool WriteSave();
  // Records of the saved game that matched no picture at start, as they
  // were read, in their order; written back by every save.
  struct UnmatchedRecord {
    size_t position = 0;
    std::string id;
    std::shared_ptr<const std::string> text;
  };
  std::vector<UnmatchedRecord> unmatchedRecords_;
  // No picture at all could be read: saving would only lose the records.
  bool noPictures_ = false;
  // Owns every picture for the life of the state; the lists point here.
  std::vector<std::shared_ptr<PictureInformation>> pictures_;
  bool dirty_ = false;
  double lastSaveTime_ = 0.0;
  bool lastSaveDiskFull_ = false;
  std::string unreadableSaveAside_;
};

}  // namespace tinto
