// A quick first reading of "save.json" for start-up.
//
// A saved game of a few hundred finished pictures holds millions of numbers,
// nearly all in four arrays per record (the cells still to color, the two
// per-color counters and the replay record). Start-up needs only each
// record's id and flags, so this reads the document's structure, checks
// those arrays are plain integer arrays of the expected shape without
// building them, and remembers where they are. The arrays are turned into
// lists when the picture is first used (PictureInformation), and written back
// as they are while it never is. Scalars are read with the JSON reader's own
// rules; a record whose arrays are anything but plain integers is handed to
// the JSON reader whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/picture_information.h"

namespace tinto {

struct ScannedRecord {
  std::string_view text;  // the whole record object
  bool isObject = false;
  bool idIsString = false;
  std::string id;
  // Scalars, as the JSON reader reads them (a missing or odd one is false).
  bool hasProgress = false;
  bool completed = false;
  bool unlocked = false;
  bool isVideoWatched = false;
  // The four arrays are compact plain integer arrays (or absent), so the
  // record can wait in a PendingRecord.
  bool quick = false;
  std::string_view progress;
  std::string_view colorsLeft;
  std::string_view totalColorsLeft;
  std::string_view playerProgress;
  // The sizes of those arrays, counted on the way.
  PictureInformation::RecordShape shape;
};

struct ScannedSave {
  bool ok = false;  // the document's structure is sound
  std::string error;
  bool rootIsObject = false;
  // A top-level key is spelled with escapes: only the JSON reader can say
  // which member it is.
  bool needsReader = false;
  std::vector<ScannedRecord> records;
  int currencyAmount = 0;
  int bombs = 0;
  int wands = 0;
  int zooms = 0;
};

ScannedSave ScanSaveFile(std::string_view text);

// Reads a compact plain integer array (as the scan checked it) into a list,
// or into rows; rowLength 0 accepts rows of any length. False when the text
// is not such an array.
bool ReadIntList(std::string_view text, std::vector<int>& out);
bool ReadIntRows(std::string_view text, int rowLength, std::vector<std::vector<int>>& out);
bool ReadIntTriples(std::string_view text, std::vector<std::array<int, 3>>& out);

}  // namespace tinto
