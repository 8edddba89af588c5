// The game state: start-up, the picture lists and the saved game; see
// game_state.h.
#include "model/game_state.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "model/catalog.h"
#include "model/pref_keys.h"
#include "model/save_file_scan.h"
#include "model/utilities.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/store/files.h"
#include "platform/store/prefs.h"

namespace tinto {
namespace {

// Which picture of each category is a secret one, counted from the end of
// the category's file list (the last file is number 1).
const std::vector<std::vector<int>>& SecretPictureTable() {
  static const std::vector<std::vector<int>> table{
      {9, 18, 26, 34, 39, 44, 50, 55, 63},
      {5, 22, 46, 55, 65},
      {12, 23, 34, 53, 75, 80, 84},
      {1, 18, 27},
      {1, 13, 28, 56, 66, 75},
      {2, 11, 27},
      {13, 17},
      {7, 13, 36, 40, 51, 63, 72, 86, 105, 115, 120, 127, 131, 136, 141, 147},
      {9, 29, 47, 56, 67, 82},
      {8, 33},
      {8},
      {12, 34, 45, 57, 71},
      {12, 35},
      {5, 23},
  };
  return table;
}

constexpr int kFirstLaunchDone = 10;

}  // namespace

GameState::GameState(Setup setup)
    : categoryInfos(std::move(setup.categoryInfos)),
      dataFolder_(std::move(setup.dataFolder)),
      firstDailyDate_(setup.firstDailyDate) {}

GameState::Setup GameState::CopyOfSetup() const {
  Setup setup{categoryInfos, dataFolder_, firstDailyDate_};
  for (CategoryInfo& category : setup.categoryInfos) category.PictureInfos.clear();
  return setup;
}

void GameState::StartUp(Prefs* store) {
  if (!store) Log::Warning("GameController: no preferences store; settings are not kept");
  // A stored count below zero (edited, or written by an old overflow) reads 0.
  countDonePictures = store ? std::max(0, store->GetInt(PrefKeys::CountDonePictures)) : 0;
  // The back key never quits by itself here: the engine reports it as
  // "Escape" and the navigation decides what it does.
  if (store && store->GetInt(PrefKeys::FirstLaunch) != kFirstLaunchDone) {
    store->DeleteAll();
    store->SetInt(PrefKeys::FirstLaunch, kFirstLaunchDone);
  }
  Load();
  if (store && !store->HasKey(PrefKeys::Vibration)) store->SetInt(PrefKeys::Vibration, 0);
  lastSaveTime_ = Now();
}

std::string GameState::SaveFilePath() const {
  return dataFolder_.empty() ? std::string() : (dataFolder_ / "save.json").string();
}

std::filesystem::path GameState::CreatePictureFolder() const {
  return dataFolder_.empty() ? std::filesystem::path() : dataFolder_ / "CustomPictures";
}

void GameState::InitPictureSettingsNumbers() {
  for (const auto& row : SecretPictureTable()) secretPictureNumbers.push_back(row);
}

std::string GameState::BrokenSavePath() const {
  const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  return SaveFilePath() + ".broken-" + std::to_string(stamp);
}

void GameState::SetBrokenSaveAside(const std::string& why, const std::string* text) {
  const std::string aside = BrokenSavePath();
  FileStatus kept = MoveFile(SaveFilePath(), aside);
  // A file that cannot be moved is at least copied, so the next save does
  // not replace the only copy of it.
  if (!kept && text) kept = WriteFileAtomic(aside, *text);
  unreadableSaveAside_ = kept ? aside : SaveFilePath();
  if (kept) {
    Log::Error("saved game ", SaveFilePath(), " is unreadable (", why, "); kept as ", aside,
               " and the game starts without progress");
  } else {
    Log::Error("saved game ", SaveFilePath(), " is unreadable (", why,
               ") and could not be kept aside: ", kept.error);
  }
}

void GameState::KeepCopyOfSave(const std::string& text) {
  const std::string copy = BrokenSavePath();
  const FileStatus status = WriteFileAtomic(copy, text);
  if (status)
    Log::Error("saved game kept as ", copy, " because some records did not fit their pictures as they were");
  else
    Log::Error("a copy of the saved game could not be kept: ", status.error);
}

PictureInformation* GameState::Keep(std::unique_ptr<PictureInformation> picture) {
  pictures_.push_back(std::shared_ptr<PictureInformation>(std::move(picture)));
  return pictures_.back().get();
}

void GameState::Load() {
  InitPictureSettingsNumbers();
  PictureInfos.clear();
  PlayedPictureInfos.clear();
  ActivePictureInfo = nullptr;
  pictures_.clear();

  // Records by id, and the ids in file order (repeats included: a later
  // record replaces an earlier one but the first position counts). Records
  // come from the quick scan; a file with escaped top-level keys goes
  // through the JSON reader whole.
  struct SavedRecord {
    const ScannedRecord* scanned = nullptr;
    json::Node node;
  };
  std::unordered_map<std::string, SavedRecord> records;
  std::vector<std::string> ids;
  auto source = std::make_shared<std::string>();
  ScannedSave scan;
  json::Document document;
  bool keepCopy = false;
  // Anything in the saved game's place is read, so that a pipe or a folder
  // there is set aside like a broken file instead of refusing every save.
  if (!dataFolder_.empty() && PathExists(SaveFilePath())) {
    FileData file = ReadWholeFile(SaveFilePath(), kMaxSaveFileBytes);
    if (file) {
      *source = std::move(file.bytes);
      scan = ScanSaveFile(*source);
    }
    if (!file) {
      SetBrokenSaveAside(file.error, nullptr);
    } else if (!scan.ok) {
      SetBrokenSaveAside(scan.error, source.get());
    } else if (!scan.rootIsObject) {
      SetBrokenSaveAside("not a JSON object", source.get());
    } else if (scan.needsReader) {
      document = json::Document::Parse(*source);
      if (!document.ok()) SetBrokenSaveAside(document.error(), source.get());
    }
    int skipped = 0;
    if (scan.ok && scan.rootIsObject && !scan.needsReader) {
      for (const ScannedRecord& record : scan.records) {
        if (!record.isObject || !record.idIsString) {
          ++skipped;
          continue;
        }
        records.insert_or_assign(record.id, SavedRecord{&record, {}});
        ids.push_back(record.id);
      }
      CurrencyAmount = std::max(0, scan.currencyAmount);
      bombCount = AddToStock(scan.bombs, 0);
      wandCount = AddToStock(scan.wands, 0);
      zoomCount = AddToStock(scan.zooms, 0);
    } else if (document.ok()) {
      const json::Node root = document.Root();
      for (const json::Node element : root["picture_infos"]) {
        if (!element.IsObject() || !element["id"].IsString()) {
          ++skipped;
          continue;
        }
        std::string id = element["id"].AsString();
        records.insert_or_assign(id, SavedRecord{nullptr, element});
        ids.push_back(std::move(id));
      }
      CurrencyAmount = std::max(0, root["currency_amount"].AsInt());
      bombCount = AddToStock(root["bombs"].AsInt(), 0);
      wandCount = AddToStock(root["wands"].AsInt(), 0);
      zoomCount = AddToStock(root["zooms"].AsInt(), 0);
    }
    if (skipped > 0) Log::Warning("saved game: ", skipped, " records without an id skipped");
  }
  // The first position of every id.
  std::unordered_map<std::string, size_t> firstSlot;
  firstSlot.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) firstSlot.try_emplace(ids[i], i);
  std::vector<PictureInformation*> slots(ids.size(), nullptr);
  auto apply = [&](PictureInformation* pic, const SavedRecord& saved) {
    const ScannedRecord* scanned = saved.scanned;
    if (!scanned) {
      pic->LoadSaveData(saved.node);
      return true;
    }
    if (scanned->quick) {
      if (scanned->hasProgress) {
        pic->SetPendingSaveData({source, scanned->progress, scanned->colorsLeft,
                                 scanned->totalColorsLeft, scanned->playerProgress, scanned->shape},
                                scanned->completed, scanned->unlocked, scanned->isVideoWatched);
      } else {
        pic->completed = scanned->completed;
        pic->unlocked = scanned->unlocked;
        pic->isVideoWatched = scanned->isVideoWatched;
      }
      return true;
    }
    const json::Document one = json::Document::Parse(scanned->text);
    if (!one.ok()) {
      Log::Error("saved record of picture '", pic->Id(), "' is not valid JSON (", one.error(),
                 "); it is left out");
      keepCopy = true;
      return false;
    }
    pic->LoadSaveData(one.Root());
    return true;
  };
  auto restore = [&](PictureInformation* pic) {
    auto record = records.find(pic->Id());
    if (record == records.end()) return false;
    PictureInformation*& slot = slots[firstSlot.at(pic->Id())];
    // Two pictures with one id (a photo picture named like a built-in one)
    // share one record: the first keeps it.
    if (slot) return false;
    if (!apply(pic, record->second)) return false;
    slot = pic;
    return true;
  };

  std::unordered_map<std::string, PictureInformation*> byId;
  const auto& secrets = secretPictureNumbers;
  for (size_t k = 0; k < categoryInfos.size(); ++k) {
    CategoryInfo& category = categoryInfos[k];
    category.PictureInfos.clear();
    int n = static_cast<int>(category.pictureFiles.size());
    for (const std::string& text : category.pictureFiles) {
      auto pic = std::make_unique<PictureInformation>(&text);
      if (k < secrets.size()) {
        pic->isSecret = std::find(secrets[k].begin(), secrets[k].end(), n) != secrets[k].end();
      }
      auto earlier = byId.find(pic->Id());
      if (earlier != byId.end()) {
        category.PictureInfos.push_back(earlier->second);
      } else {
        PictureInformation* kept = Keep(std::move(pic));
        // Every picture of a category counts toward that category's
        // achievements, whether a list has shown it or not.
        kept->achievementIds = int(k) + 1;
        restore(kept);
        PictureInfos.push_back(kept);
        category.PictureInfos.push_back(kept);
        byId.emplace(kept->Id(), kept);
      }
      --n;
    }
  }

  // A created picture whose file was written but whose record never was (the
  // game was stopped between the two) gets a fresh record: in progress at
  // 0 %, after the others.
  std::vector<PictureInformation*> unrecorded;
  if (!dataFolder_.empty()) {
    for (std::string& text : ReadUserCreatedPictureContents(CreatePictureFolder())) {
      auto pic = std::make_unique<PictureInformation>(std::move(text));
      pic->MarkCreated();
      if (records.count(pic->Id()) > 0) {
        restore(Keep(std::move(pic)));
      } else if (!pic->Id().empty() && byId.count(pic->Id()) == 0) {
        PictureInformation* kept = Keep(std::move(pic));
        byId.emplace(kept->Id(), kept);
        kept->InitProgress();
        kept->CountTotalColorsLeft();
        unrecorded.push_back(kept);
        Log::Warning("created picture '", kept->Id(), "' had no saved record; it is back in progress");
      }
    }
  }

  PlayedPictureInfos.reserve(slots.size() + unrecorded.size());
  for (PictureInformation* pic : slots) {
    if (pic) PlayedPictureInfos.push_back(pic);
  }
  PlayedPictureInfos.insert(PlayedPictureInfos.end(), unrecorded.begin(), unrecorded.end());
  // A record whose picture is away this time (a custom picture's file moved
  // out for a while, a broken install) is carried as it was read through
  // every save until a picture with its id is back.
  unmatchedRecords_.clear();
  std::unordered_set<std::string> pictureIds;
  for (const auto& kept : pictures_) pictureIds.insert(kept->Id());
  for (const auto& [id, slot] : firstSlot) {
    if (slots[slot] || pictureIds.count(id) > 0) continue;
    const SavedRecord& saved = records.at(id);
    auto text = std::make_shared<const std::string>(saved.scanned ? std::string(saved.scanned->text)
                                                                  : saved.node.ToJson());
    // The quick scan checks a record's shape, not every byte of it: one the
    // JSON reader refuses would make the next saved game unreadable. It stays
    // in the copy of this file kept aside.
    if (saved.scanned && !json::Document::Parse(*text).ok()) {
      Log::Error("saved record of missing picture '", id, "' is not valid JSON; it is left out");
      keepCopy = true;
      continue;
    }
    unmatchedRecords_.push_back({slot, id, std::move(text)});
  }
  if (keepCopy) KeepCopyOfSave(*source);
  std::sort(unmatchedRecords_.begin(), unmatchedRecords_.end(),
            [](const UnmatchedRecord& a, const UnmatchedRecord& b) { return a.position < b.position; });
  if (!unmatchedRecords_.empty()) {
    Log::Warning("saved game: ", unmatchedRecords_.size(),
                 " record(s) name no picture of this start; they are kept as they are");
  }
  // Without a single picture (no catalog, an install cut short) every record
  // would be unmatched: nothing is saved, so the progress waits untouched.
  noPictures_ = PictureInfos.empty();
  if (noPictures_) {
    Log::Error("no picture could be read: the game has nothing to show, and the saved game ",
               SaveFilePath().empty() ? std::string("(none)") : SaveFilePath(), " is left as it is");
  }
  // The fresh records are written with the next save.
  dirty_ = !unrecorded.empty();
}

bool GameState::Save() {
  if (dataFolder_.empty()) return false;
  const bool saved = WriteSave();
  if (onSaveResult) onSaveResult(saved);
  return saved;
}

bool GameState::WriteSave() {
  if (noPictures_) return false;
  // A record dropped or carried over since the last write is only in the file
  // about to be replaced as it was: that file is kept aside first, so the
  // progress is not lost for good.
  bool dropped = false;
  for (PictureInformation* pic : PlayedPictureInfos) {
    dropped = dropped || pic->savedRecordDropped || pic->savedRecordCarriedOver;
    pic->savedRecordDropped = false;
    pic->savedRecordCarriedOver = false;
  }
  if (dropped && FileExists(SaveFilePath())) {
    const FileData old = ReadWholeFile(SaveFilePath(), kMaxSaveFileBytes);
    if (old)
      KeepCopyOfSave(old.bytes);
    else
      Log::Error("saved game could not be read to keep a copy: ", old.error);
  }
  JsonValue root = JsonValue::Object();
  JsonValue& records = root.Add("picture_infos", JsonValue::Array());
  for (PictureInformation* pic : PlayedPictureInfos) records.Push(pic->GetSaveData());
  if (!unmatchedRecords_.empty()) {
    // A picture of that id made during this run has a record of its own now.
    std::unordered_set<std::string> played;
    for (PictureInformation* pic : PlayedPictureInfos) played.insert(pic->Id());
    for (const UnmatchedRecord& kept : unmatchedRecords_) {
      if (played.count(kept.id) == 0) records.Push(JsonValue::Raw(*kept.text, kept.text));
    }
  }
  root.Add("bombs", bombCount);
  root.Add("wands", wandCount);
  root.Add("zooms", zoomCount);
  const std::optional<std::string> text = Utilities::ConvertToJsonString(root, false);
  if (!text) return false;
  FileStatus status = CreateFolders(dataFolder_);
  if (status) status = WriteFileAtomic(SaveFilePath(), *text);
  lastSaveDiskFull_ = status.diskFull;
  if (!status) {
    Log::Error("saved game could not be written: ", status.error);
    return false;
  }
  dirty_ = false;
  lastSaveTime_ = Now();
  return true;
}

bool GameState::SaveIfDirty() { return !dirty_ || Save(); }

void GameState::AddPlayedPicture(PictureInformation* pictureInfo) {
  if (!pictureInfo) return;
  if (std::find(PlayedPictureInfos.begin(), PlayedPictureInfos.end(), pictureInfo) ==
      PlayedPictureInfos.end()) {
    PlayedPictureInfos.push_back(pictureInfo);
  }
  MarkDirty();
}

PictureInformation* GameState::AddUserCreatedPicture(std::string fileText) {
  PictureInformation* pic = Keep(std::make_unique<PictureInformation>(std::move(fileText)));
  pic->MarkCreated();
  pic->InitProgress();
  pic->CountTotalColorsLeft();
  AddPlayedPicture(pic);
  Save();
  return pic;
}

bool GameState::CountsCategoryTimer() {
  if (countsCategoryDaily) return false;
  countsCategoryDaily = true;
  return true;
}

void GameState::AutosaveIfDue() {
  if (dirty_ && Now() - lastSaveTime_ >= kAutosaveSeconds) {
    // A failed write waits a full minute before trying again.
    if (!Save()) lastSaveTime_ = Now();
  }
}

}  // namespace tinto
