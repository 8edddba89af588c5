// One picture: its file text, parsed lazily, and the player's progress on it.
//
// The file is a line-oriented text: "1", the id, the lock flag and amount,
// the award flag and amount, width and height, one grid row per line from the
// bottom row up (palette index per cell, -1 for a blank cell), then one
// palette color per line as red, green, blue fractions. The id is read on
// first need; the rest of the file on the first access to a grid or header
// value. A file that fails to parse stays unloaded with a size of 0 x 0 and
// no grid, and is not parsed again: its text cannot change.
//
// Progress is absent until the player starts the picture (the first read of
// Progress()) or a saved record with progress is loaded. A loaded record is
// checked against the grid once the file is parsed: one whose shape does not
// fit is dropped, and single impossible cells go back to not colored, so
// nothing later indexes past the grid or the palette. Read
// progress through the accessors (Progress(), ColorsLeft(), PlayerProgress()):
// a record restored at start may still be waiting as text.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/utilities.h"
#include "platform/core/color.h"

namespace tinto {

namespace json {
class Node;
}

// The lines of a picture file split into fields. Fields are views into the
// parsed text (or into this object, for lines that held carriage returns),
// so the text must outlive the result.
struct CsvLines {
  std::vector<std::vector<std::string_view>> lines;
  std::deque<std::string> ownedLines;

  size_t size() const { return lines.size(); }
  bool empty() const { return lines.empty(); }
  const std::vector<std::string_view>& operator[](size_t i) const { return lines[i]; }
};

// Splits at every LF, removes carriage returns, trims each piece, skips the
// empty ones and splits the rest at every comma. Fields are not trimmed.
CsvLines ParseCSVLines(std::string_view csv);

// Field readers: false (and 0 or false in value) when index is past the last
// field or the text does not parse. Surrounding white space is accepted.
bool ParseInt(const std::vector<std::string_view>& fields, size_t index, int& value);
bool ParseFloat(const std::vector<std::string_view>& fields, size_t index, float& value);
bool ParseBool(const std::vector<std::string_view>& fields, size_t index, bool& value);

using CellGrid = std::vector<std::vector<int>>;
using ColoredCell = std::array<int, 3>;  // x, y, palette index

class PictureInformation {
  // Declared first: fileContents refers to it.
  std::shared_ptr<const std::string> contents_;

 public:
  // Stores the text; nothing is parsed yet.
  explicit PictureInformation(std::string content);
  // Uses a text that outlives the picture (a category's picture file of the
  // game controller) without copying it.
  explicit PictureInformation(const std::string* borrowedContent);

  // Identity, read from the second line on first need.
  const std::string& Id();
  // Made by the player from a photo (kept in the created pictures' folder),
  // rather than one of the catalog's; the way back from it leads to the
  // create screen.
  bool IsCreated() const { return created_; }
  void MarkCreated() { created_ = true; }
  void LoadIdFromPictureFile();

  // The full parse, tried once. Returns isFileLoaded.
  bool LoadPictureFile();

  // Parsed values; each parses the file first while it is not loaded.
  int XCells();
  int YCells();
  const CellGrid& ColorNumbers();
  const std::vector<Color>& Colors();
  bool HasBlankCells();
  int UnlockAmount();
  bool AwardOnComplete();
  int AwardAmount();
  // Locked by the file and not unlocked by the player.
  bool IsLocked();

  bool HasProgress() const { return progress.has_value() || pending_.has_value(); }
  // Starts the picture when it has no progress yet.
  CellGrid& Progress();
  // The progress when the picture is started (a restored record checked
  // first), null otherwise; never starts it.
  const CellGrid* ProgressIfStarted();
  std::vector<int>& ColorsLeft();
  void InitProgress();
  void CountTotalColorsLeft();
  std::vector<ColoredCell>& PlayerProgress();
  void SetPlayerProgress(std::vector<ColoredCell> cells);

  // Share of the cells colored, 0 to 1; 0 when not started. A picture whose
  // cells are all blank gives 0/0 (not a number) once started.
  float ProgressPercentage();
  bool IsColorComplete(int colorIndex);
  // Share of one color's cells colored; 0/0 for a color no cell uses.
  float ColorPercentage(int colorIndex);
  bool IsLevelComplete();

  bool Completed() const { return completed; }
  void SetCompleted(bool isComplete) { completed = isComplete; }
  void SetUnlocked();
  // Back to "not started": progress, counters and replay record go, the
  // finished flag is cleared; unlocked and the totals stay.
  void ClearProgress();
  // Uncolors every cell colored after the first kept entries of the replay
  // record (those entries and their cells stay); a picture with no colored
  // cell left is not started any more. Returns how many cells went.
  size_t ClearCellsAfter(size_t kept);

  // The saved record, keys in the order they are written. It refers to the
  // picture's lists: write it before the picture changes.
  JsonValue GetSaveData();
  // Restores from a saved record. Missing keys read as false, 0 or empty; the
  // record is checked against the grid when the file is parsed.
  void LoadSaveData(const json::Node& saveData);

  // A saved record with progress whose arrays are still the JSON text of the
  // saved game (compact integer arrays, an empty view for a missing one).
  // They become lists on the first access to the progress, and are written
  // back unchanged until then.
  // The sizes of a waiting record's arrays, as the start-up scan counted them.
  struct RecordShape {
    int rows = 0;
    int rowLength = 0;  // the rows' common length; -1 when they differ
    int colorsLeft = 0;
    int totalColorsLeft = 0;
    int replayEntries = 0;
  };
  struct PendingRecord {
    std::shared_ptr<const std::string> source;  // keeps the views valid
    std::string_view progress;
    std::string_view colorsLeft;
    std::string_view totalColorsLeft;
    std::string_view playerProgress;
    RecordShape shape;
  };
  void SetPendingSaveData(PendingRecord pending, bool isCompleted, bool isUnlocked, bool isVideo);
  bool HasPendingSaveData() const { return pending_.has_value(); }

  // The replay record's length as a whole percent of the picture's cells (0
  // when not started), what the profile's lists sort by. A record still
  // waiting as text is judged by its counted sizes against the picture's
  // header (its size and palette length, read without the grid) and stays
  // waiting when it fits; one that does not fit is checked now, as on first
  // use, so a start-up that asks finds it.
  int ReplayPercent();

  const std::string& fileContents;
  bool isFileLoaded = false;
  // Why the file was refused, for messages; empty while it was not.
  std::string invalidReason;
  // A saved record was dropped for not fitting the picture. The record is
  // still in the saved game on disk; whoever writes the next one keeps that
  // file aside first, then clears this.
  bool savedRecordDropped = false;
  // A saved record made for an earlier version of the picture file was
  // carried over to this one (its colored cells kept, see CheckSavedRecord).
  // The next write of the saved game keeps the old file aside first, as for
  // a dropped record, then clears this.
  bool savedRecordCarriedOver = false;
  bool isIdLoaded = false;
  bool isSecret = false;
  bool isVideoWatched = false;
  std::string id;
  int xCells = 0;
  int yCells = 0;
  CellGrid colorNumbers;
  std::vector<Color> colors;
  bool hasBlankCells = false;
  bool isLocked = false;
  int unlockAmount = 0;
  bool awardOnComplete = false;
  int awardAmount = 0;
  int totalColoredCells = 0;
  int achievementIds = 0;
  int totalCells = 0;
  std::optional<CellGrid> progress;
  std::optional<std::vector<int>> colorsLeft;
  std::optional<std::vector<int>> totalColorsLeft;
  bool unlocked = false;
  bool completed = false;
  std::optional<std::vector<ColoredCell>> playerProgress;
  bool ReloadGrayscale = false;

  // Sides larger than this are not a picture; such a file is invalid.
  static constexpr int kMaxSide = 4096;
  // The longest palette a picture file may have: as many colors as the
  // photo converter can make.
  static constexpr int kMaxColors = 4096;

 private:
  bool created_ = false;
  // Turns a pending record into lists and parses the file if needed, so a
  // loaded record is checked before use.
  void CheckRecordIfNeeded();
  void MaterializePending();
  // Drops or repairs a loaded record that does not fit the parsed grid.
  void CheckSavedRecord();
  void CarryOverColoredCells();
  std::vector<int> CountCellsPerColor(const CellGrid& grid) const;

  // One attempt at the whole file; false at the first line that is wrong.
  bool ParsePictureFile();
  void ReportInvalid(const char* what, size_t line);

  // What the header says, read once without the grid; ok is false when the
  // header or the line count shows the full parse would refuse the file.
  struct Header {
    bool ok = false;
    int xCells = 0;
    int yCells = 0;
    int paletteSize = 0;
  };
  const Header& ReadHeader();
  bool PendingRecordFitsHeader();

  bool recordUnchecked_ = false;
  std::optional<Header> header_;
  bool loadFailed_ = false;
  std::optional<PendingRecord> pending_;
};

}  // namespace tinto
