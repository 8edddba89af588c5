// PictureInformation: the picture file reader, progress and the saved record.
#include "model/picture_information.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/save_file_scan.h"
#include "platform/core/log.h"
#include "platform/core/strings.h"
#include "platform/json/json.h"
#include "platform/text/utf8.h"

namespace tinto {
namespace {

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

// The piece of text between two LFs as the reader sees it: carriage returns
// removed and trimmed. Returns a view into text, or into scratch when the
// piece held a carriage return inside.
std::string_view CleanPiece(std::string_view piece, std::string& scratch) {
  piece = Trim(piece);
  if (piece.find('\r') == std::string_view::npos) return piece;
  scratch.clear();
  for (char c : piece) {
    if (c != '\r') scratch += c;
  }
  return Trim(scratch);
}

// The reader turns every malformed sequence into U+FFFD; only the three
// bytes that spell U+FFFD itself are that character.
bool IsUtf8(std::string_view text) {
  Utf8Reader reader(text);
  while (true) {
    const size_t at = reader.position();
    const char32_t c = reader.Next();
    if (c == Utf8Reader::kEnd) return true;
    if (c == Utf8Reader::kReplacement && text.substr(at, 3) != "\xEF\xBF\xBD") return false;
  }
}

}  // namespace

CsvLines ParseCSVLines(std::string_view csv) {
  CsvLines result;
  size_t lineCount = static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')) + 1;
  result.lines.reserve(lineCount);
  std::string scratch;
  size_t start = 0;
  while (start <= csv.size()) {
    size_t end = csv.find('\n', start);
    if (end == std::string_view::npos) end = csv.size();
    std::string_view piece = CleanPiece(csv.substr(start, end - start), scratch);
    if (!piece.empty()) {
      const bool fromScratch =
          piece.data() >= scratch.data() && piece.data() < scratch.data() + scratch.size();
      if (fromScratch) {
        result.ownedLines.emplace_back(piece);
        piece = result.ownedLines.back();
      }
      std::vector<std::string_view> fields;
      SplitFields(piece, fields);
      result.lines.push_back(std::move(fields));
    }
    start = end + 1;
  }
  return result;
}

bool ParseInt(const std::vector<std::string_view>& fields, size_t index, int& value) {
  value = 0;
  if (index >= fields.size()) return false;
  std::string_view text = Trim(fields[index]);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  }
  if (text.empty()) return false;
  int parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool ParseFloat(const std::vector<std::string_view>& fields, size_t index, float& value) {
  value = 0.0f;
  if (index >= fields.size()) return false;
  std::string_view text = Trim(fields[index]);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  }
  // Only digits, a point, an exponent and signs: no "inf", "nan" or hex.
  if (text.empty()) return false;
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
    if (!ok) return false;
  }
  float parsed = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                   std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

bool ParseBool(const std::vector<std::string_view>& fields, size_t index, bool& value) {
  value = false;
  if (index >= fields.size()) return false;
  const std::string_view text = Trim(fields[index]);
  auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase(text, "true")) {
    value = true;
    return true;
  }
  return equalsIgnoringCase(text, "false");
}

void PictureInformation::ReportInvalid(const char* what, size_t line) {
  invalidReason = std::string(what) + " (non-blank line " + std::to_string(line + 1) + ")";
  Log::Warning("picture file '", id, "' is invalid: ", what, " (non-blank line ", line + 1,
               "); the picture stays unloaded");
}

PictureInformation::PictureInformation(std::string content)
    : contents_(std::make_shared<const std::string>(std::move(content))), fileContents(*contents_) {}

PictureInformation::PictureInformation(const std::string* borrowedContent)
    : contents_(std::shared_ptr<const std::string>(std::shared_ptr<void>(), borrowedContent)),
      fileContents(*contents_) {}

const std::string& PictureInformation::Id() {
  if (!isIdLoaded) LoadIdFromPictureFile();
  return id;
}

// Reads the id the way the full parse does (the second non-empty line, up to
// its first comma) without splitting the whole file.
void PictureInformation::LoadIdFromPictureFile() {
  const std::string_view text = fileContents;
  std::string scratch;
  int pieces = 0;
  size_t start = 0;
  id.clear();
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = CleanPiece(text.substr(start, end - start), scratch);
    if (!piece.empty() && ++pieces == 2) {
      id = std::string(piece.substr(0, piece.find(',')));
      break;
    }
    start = end + 1;
  }
  isIdLoaded = true;
  achievementIds = 0;
}

bool PictureInformation::LoadPictureFile() {
  if (isFileLoaded) return true;
  // The text never changes, so a file that failed once would fail the same
  // way on every later access: it is not parsed again. Sizes and grid values
  // are read many times over (the grid lines alone read the size per line),
  // and each retry would be a full parse.
  if (loadFailed_) return false;
  if (ParsePictureFile()) {
    if (recordUnchecked_) CheckSavedRecord();
    return true;
  }
  loadFailed_ = true;
  // A refused file has no size: a header that said 100000 x 100000 must not
  // size a texture or a loop. The grid goes with it; the other header values
  // and the colors read so far stay.
  xCells = 0;
  yCells = 0;
  colorNumbers.clear();
  hasBlankCells = false;
  totalColoredCells = 0;
  totalCells = 0;
  return false;
}

bool PictureInformation::ParsePictureFile() {
  const CsvLines lines = ParseCSVLines(fileContents);
  if (lines.empty()) {
    ReportInvalid("the file is empty", 0);
    return false;
  }
  if (lines.size() < 2) {
    ReportInvalid("no id line", 1);
    return false;
  }
  id = std::string(lines[1][0]);
  isIdLoaded = true;
  // The id goes into the saved game, which is JSON text: bytes that are not
  // UTF-8 would make a record the next start cannot read.
  if (!IsUtf8(id)) {
    ReportInvalid("the id is not UTF-8 text", 1);
    return false;
  }
  if (Trim(id).empty()) {
    ReportInvalid("the id is empty", 1);
    return false;
  }

  // A header cut short keeps the lines it has: a file that ends after its
  // lock line still reads as locked.
  auto cut = [&](size_t line) {
    if (lines.size() > line) return false;
    ReportInvalid("header is incomplete", lines.size());
    return true;
  };
  if (cut(2)) return false;
  if (!ParseBool(lines[2], 0, isLocked) || !ParseInt(lines[2], 1, unlockAmount)) {
    ReportInvalid("bad lock fields", 2);
    return false;
  }
  if (cut(3)) return false;
  if (!ParseBool(lines[3], 0, awardOnComplete) || !ParseInt(lines[3], 1, awardAmount)) {
    ReportInvalid("bad award fields", 3);
    return false;
  }
  if (cut(4)) return false;
  if (!ParseInt(lines[4], 0, xCells) || !ParseInt(lines[4], 1, yCells)) {
    ReportInvalid("bad size fields", 4);
    return false;
  }
  if (xCells < 0 || yCells < 0 || xCells > kMaxSide || yCells > kMaxSide) {
    ReportInvalid("size out of range", 4);
    return false;
  }

  colorNumbers.reserve(static_cast<size_t>(std::min<size_t>(size_t(yCells), lines.size())));
  int largestIndex = -1;
  for (int r = 0; r < yCells; ++r) {
    const size_t line = 5 + size_t(r);
    if (line >= lines.size()) {
      ReportInvalid("grid is missing rows", line);
      return false;
    }
    const auto& fields = lines[line];
    if (fields.size() < size_t(xCells)) {
      ReportInvalid("grid row is too short", line);
      return false;
    }
    std::vector<int>& row = colorNumbers.emplace_back();
    row.reserve(size_t(xCells));
    for (int x = 0; x < xCells; ++x) {
      int n = 0;
      if (!ParseInt(fields, size_t(x), n) || n < -1) {
        ReportInvalid("bad grid value", line);
        return false;
      }
      if (n == -1) hasBlankCells = true;
      else ++totalColoredCells;
      largestIndex = std::max(largestIndex, n);
      row.push_back(n);
      ++totalCells;
    }
  }

  // The converter makes at most kMaxColors colors. A longer palette is no
  // picture of ours, and every color costs a swatch, a texture column and a
  // counter per cell row: 100 000 of them once took the game to 23 GB.
  const size_t paletteLines = lines.size() - 5 - size_t(yCells);
  if (paletteLines > size_t(kMaxColors)) {
    ReportInvalid("the palette has more than 4096 colors", 5 + size_t(yCells) + size_t(kMaxColors));
    return false;
  }
  colors.reserve(paletteLines);
  for (size_t line = 5 + size_t(yCells); line < lines.size(); ++line) {
    float r = 0, g = 0, b = 0;
    if (!ParseFloat(lines[line], 0, r) || !ParseFloat(lines[line], 1, g) ||
        !ParseFloat(lines[line], 2, b)) {
      ReportInvalid("bad palette color", line);
      return false;
    }
    colors.emplace_back(r, g, b, 1.0f);
  }
  // Every number in the grid must name a palette color.
  if (largestIndex >= static_cast<int>(colors.size())) {
    ReportInvalid("grid names a color the palette lacks", 5);
    return false;
  }

  isFileLoaded = true;
  isIdLoaded = true;
  return true;
}

int PictureInformation::XCells() {
  LoadPictureFile();
  return xCells;
}
int PictureInformation::YCells() {
  LoadPictureFile();
  return yCells;
}
const CellGrid& PictureInformation::ColorNumbers() {
  LoadPictureFile();
  return colorNumbers;
}
const std::vector<Color>& PictureInformation::Colors() {
  LoadPictureFile();
  return colors;
}
bool PictureInformation::HasBlankCells() {
  LoadPictureFile();
  return hasBlankCells;
}
int PictureInformation::UnlockAmount() {
  LoadPictureFile();
  return unlockAmount;
}
bool PictureInformation::AwardOnComplete() {
  LoadPictureFile();
  return awardOnComplete;
}
int PictureInformation::AwardAmount() {
  LoadPictureFile();
  return awardAmount;
}
bool PictureInformation::IsLocked() {
  LoadPictureFile();
  return isLocked && !unlocked;
}

void PictureInformation::CheckRecordIfNeeded() {
  if (pending_) MaterializePending();
  if (!recordUnchecked_) return;
  // A file that cannot be parsed never will be (its text does not change):
  // keep the record as it is rather than parse again on every access.
  if (!LoadPictureFile()) recordUnchecked_ = false;
}

CellGrid& PictureInformation::Progress() {
  CheckRecordIfNeeded();
  if (!progress) {
    InitProgress();
    CountTotalColorsLeft();
  }
  return *progress;
}

const CellGrid* PictureInformation::ProgressIfStarted() {
  CheckRecordIfNeeded();
  return progress ? &*progress : nullptr;
}

std::vector<int>& PictureInformation::ColorsLeft() {
  CheckRecordIfNeeded();
  if (!colorsLeft) {
    InitProgress();
    // The totals belong with the counters, or the saved record would lack them.
    CountTotalColorsLeft();
  }
  return *colorsLeft;
}

std::vector<int> PictureInformation::CountCellsPerColor(const CellGrid& grid) const {
  std::vector<int> counts(colors.size(), 0);
  for (const auto& row : grid) {
    for (int n : row) {
      if (n >= 0 && size_t(n) < counts.size()) ++counts[size_t(n)];
    }
  }
  return counts;
}

void PictureInformation::InitProgress() {
  LoadPictureFile();
  progress = colorNumbers;
  colorsLeft = CountCellsPerColor(colorNumbers);
  recordUnchecked_ = false;
}

void PictureInformation::CountTotalColorsLeft() {
  if (totalColorsLeft) return;
  LoadPictureFile();
  progress = colorNumbers;
  totalColorsLeft = CountCellsPerColor(colorNumbers);
}

std::vector<ColoredCell>& PictureInformation::PlayerProgress() {
  CheckRecordIfNeeded();
  if (!playerProgress) playerProgress.emplace();
  return *playerProgress;
}

float PictureInformation::ProgressPercentage() {
  CheckRecordIfNeeded();
  if (!progress || !colorsLeft) return 0.0f;
  LoadPictureFile();
  long left = 0;
  for (int c : *colorsLeft) left += c;
  return static_cast<float>(totalColoredCells - left) / static_cast<float>(totalColoredCells);
}

// The size line and the count of lines, without splitting the grid into
// fields: a memchr per line. Blank lines are skipped as the full parse skips
// them, so the palette is what follows the header and the grid rows.
const PictureInformation::Header& PictureInformation::ReadHeader() {
  if (header_) return *header_;
  Header& header = header_.emplace(Header{});
  if (isFileLoaded) {
    header = {true, xCells, yCells, static_cast<int>(colors.size())};
    return header;
  }
  if (loadFailed_) return header;
  const std::string_view text = fileContents;
  std::string scratch;
  size_t lines = 0;
  bool sizeRead = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    if (std::any_of(piece.begin(), piece.end(), [](char c) { return !IsSpace(c); })) {
      if (++lines == 5) {
        std::vector<std::string_view> fields;
        SplitFields(CleanPiece(piece, scratch), fields);
        sizeRead = ParseInt(fields, 0, header.xCells) && ParseInt(fields, 1, header.yCells);
      }
    }
    start = end + 1;
  }
  if (!sizeRead || header.xCells < 0 || header.yCells < 0 || header.xCells > kMaxSide ||
      header.yCells > kMaxSide || lines < 5 + size_t(header.yCells) ||
      lines - 5 - size_t(header.yCells) > size_t(kMaxColors)) {
    return header;
  }
  header.paletteSize = static_cast<int>(lines - 5 - size_t(header.yCells));
  header.ok = true;
  return header;
}

bool PictureInformation::PendingRecordFitsHeader() {
  const Header& header = ReadHeader();
  if (!header.ok) return false;
  const RecordShape& shape = pending_->shape;
  const bool rowsFit = shape.rows == header.yCells && (shape.rows == 0 || shape.rowLength == header.xCells);
  return rowsFit && shape.colorsLeft == header.paletteSize &&
         shape.totalColorsLeft == header.paletteSize;
}

int PictureInformation::ReplayPercent() {
  int64_t entries = 0;
  int64_t cells = 0;
  if (pending_ && PendingRecordFitsHeader()) {
    entries = pending_->shape.replayEntries;
    cells = int64_t(header_->xCells) * header_->yCells;
  } else if (HasProgress()) {
    LoadPictureFile();
    entries = int64_t(PlayerProgress().size());
    cells = totalCells;
  }
  return cells > 0 ? static_cast<int>(entries * 100 / cells) : 0;
}

bool PictureInformation::IsColorComplete(int colorIndex) {
  CheckRecordIfNeeded();
  if (!progress || colorIndex < 0 || size_t(colorIndex) >= colorsLeft->size()) return false;
  return (*colorsLeft)[size_t(colorIndex)] == 0;
}

float PictureInformation::ColorPercentage(int colorIndex) {
  CheckRecordIfNeeded();
  if (!progress || !totalColorsLeft || colorIndex < 0 ||
      size_t(colorIndex) >= colorsLeft->size() || size_t(colorIndex) >= totalColorsLeft->size()) {
    return 0.0f;
  }
  const float total = static_cast<float>((*totalColorsLeft)[size_t(colorIndex)]);
  return (total - static_cast<float>((*colorsLeft)[size_t(colorIndex)])) / total;
}

bool PictureInformation::IsLevelComplete() {
  CheckRecordIfNeeded();
  if (!progress) return false;
  const int count = static_cast<int>(Colors().size());
  for (int c = 0; c < count; ++c) {
    if (!IsColorComplete(c)) return false;
  }
  return true;
}

void PictureInformation::SetUnlocked() {
  isVideoWatched = true;
  unlocked = true;
}

void PictureInformation::SetPlayerProgress(std::vector<ColoredCell> cells) {
  CheckRecordIfNeeded();
  playerProgress = std::move(cells);
}

void PictureInformation::SetPendingSaveData(PendingRecord pending, bool isCompleted,
                                            bool isUnlocked, bool isVideo) {
  progress.reset();
  colorsLeft.reset();
  totalColorsLeft.reset();
  playerProgress.reset();
  recordUnchecked_ = false;
  pending_ = std::move(pending);
  completed = isCompleted;
  unlocked = isUnlocked;
  isVideoWatched = isVideo;
}

// The views were checked to be compact integer arrays when they were read.
void PictureInformation::MaterializePending() {
  PendingRecord pending = std::move(*pending_);
  pending_.reset();
  CellGrid rows;
  std::vector<int> left, total;
  std::vector<ColoredCell> cells;
  bool ok = pending.progress.empty() || ReadIntRows(pending.progress, 0, rows);
  ok = (pending.colorsLeft.empty() || ReadIntList(pending.colorsLeft, left)) && ok;
  ok = (pending.totalColorsLeft.empty() || ReadIntList(pending.totalColorsLeft, total)) && ok;
  ok = (pending.playerProgress.empty() || ReadIntTriples(pending.playerProgress, cells)) && ok;
  if (!ok) Log::Warning("saved record of picture '", id, "' could not be read back");
  progress = std::move(rows);
  colorsLeft = std::move(left);
  totalColorsLeft = std::move(total);
  playerProgress = std::move(cells);
  recordUnchecked_ = true;
  if (isFileLoaded) CheckSavedRecord();
}

void PictureInformation::ClearProgress() {
  pending_.reset();
  progress.reset();
  colorsLeft.reset();
  playerProgress.reset();
  completed = false;
  ReloadGrayscale = true;
  recordUnchecked_ = false;
}

size_t PictureInformation::ClearCellsAfter(size_t kept) {
  if (!HasProgress()) return 0;
  std::vector<ColoredCell>& record = PlayerProgress();
  if (record.size() <= kept) return 0;
  if (kept == 0) {
    const size_t gone = record.size();
    ClearProgress();
    return gone;
  }
  CellGrid& grid = Progress();
  std::vector<int>& left = ColorsLeft();
  const CellGrid& numbers = ColorNumbers();
  size_t gone = 0;
  for (size_t i = kept; i < record.size(); ++i) {
    const auto [x, y, color] = record[i];
    if (y < 0 || size_t(y) >= grid.size() || x < 0 || size_t(x) >= grid[size_t(y)].size()) continue;
    int& cell = grid[size_t(y)][size_t(x)];
    if (cell != -1) continue;  // listed twice, or never colored
    cell = numbers[size_t(y)][size_t(x)];
    if (cell >= 0 && size_t(cell) < left.size()) ++left[size_t(cell)];
    ++gone;
  }
  record.resize(kept);
  if (gone > 0) completed = false;
  ReloadGrayscale = true;
  return gone;
}

JsonValue PictureInformation::GetSaveData() {
  JsonValue record = JsonValue::Object();
  record.Add("has_progress", HasProgress());
  if (pending_) {
    // Never touched since start: the arrays go back as they were read.
    auto raw = [&](std::string_view text) {
      return JsonValue::Raw(text.empty() ? std::string_view("[]") : text, pending_->source);
    };
    record.Add("progress", raw(pending_->progress));
    record.Add("colors_left", raw(pending_->colorsLeft));
    record.Add("total_colors_left", raw(pending_->totalColorsLeft));
    record.Add("player_progress", raw(pending_->playerProgress));
  } else if (progress) {
    // The record refers to the lists; it is written before they change.
    auto view = [](const std::optional<std::vector<int>>& list) {
      return list ? JsonValue::IntView(list->data(), list->size()) : JsonValue::IntList({});
    };
    JsonValue rows = JsonValue::Array();
    for (const auto& row : *progress) rows.Push(JsonValue::IntView(row.data(), row.size()));
    record.Add("progress", std::move(rows));
    record.Add("colors_left", view(colorsLeft));
    record.Add("total_colors_left", view(totalColorsLeft));
    record.Add("player_progress",
               playerProgress ? JsonValue::TripleView(playerProgress->data(), playerProgress->size())
                              : JsonValue::IntList({}));
  }
  record.Add("id", Id());
  record.Add("completed", completed);
  record.Add("unlocked", unlocked);
  record.Add("isvideo", isVideoWatched);
  return record;
}

void PictureInformation::LoadSaveData(const json::Node& saveData) {
  pending_.reset();
  if (saveData["has_progress"].AsBool()) {
    CellGrid rows;
    const json::Node progressNode = saveData["progress"];
    rows.reserve(progressNode.Count());
    for (const json::Node row : progressNode) {
      std::vector<int>& values = rows.emplace_back();
      values.reserve(row.Count());
      for (const json::Node v : row) values.push_back(v.AsInt());
    }
    std::vector<int> left;
    for (const json::Node v : saveData["colors_left"]) left.push_back(v.AsInt());
    std::vector<int> total;
    for (const json::Node v : saveData["total_colors_left"]) total.push_back(v.AsInt());
    std::vector<ColoredCell> cells;
    const json::Node cellsNode = saveData["player_progress"];
    cells.reserve(cellsNode.Count());
    for (const json::Node entry : cellsNode) {
      cells.push_back({entry[size_t(0)].AsInt(), entry[size_t(1)].AsInt(), entry[size_t(2)].AsInt()});
    }
    progress = std::move(rows);
    colorsLeft = std::move(left);
    totalColorsLeft = std::move(total);
    playerProgress = std::move(cells);
    recordUnchecked_ = true;
    if (isFileLoaded) CheckSavedRecord();
  }
  completed = saveData["completed"].AsBool();
  unlocked = saveData["unlocked"].AsBool();
  isVideoWatched = saveData["isvideo"].AsBool();
}

// Called with the file parsed. A record whose shape does not match the
// picture (row count, row length, palette length) is dropped: the picture is
// then not started, completed and unlocked stay. A record that is sound in
// itself but counts the colors of another palette over the same number of
// cells was made for an earlier version of the file: it is carried over
// (CarryOverColoredCells). Within a record that fits,
// a cell value that cannot be (outside the palette, or a color on a blank
// cell) goes back to the grid's value, not colored; counters that disagree
// with the cells are recomputed; replay entries outside the grid or palette
// are left out.
void PictureInformation::CheckSavedRecord() {
  recordUnchecked_ = false;
  if (!progress) return;
  const size_t paletteSize = colors.size();
  auto drop = [this](const char* why) {
    Log::Warning("saved record of picture '", id, "' does not fit its picture (", why,
                 "); the picture starts afresh");
    progress.reset();
    colorsLeft.reset();
    playerProgress.reset();
    totalColorsLeft.reset();
    ReloadGrayscale = true;
    savedRecordDropped = true;
  };
  if (progress->size() != size_t(yCells)) return drop("row count");
  for (const auto& row : *progress) {
    if (row.size() != size_t(xCells)) return drop("row length");
  }
  if (colorsLeft && totalColorsLeft && colorsLeft->size() == totalColorsLeft->size() &&
      (colorsLeft->size() != paletteSize || *totalColorsLeft != CountCellsPerColor(colorNumbers))) {
    long counted = 0;
    for (int n : *totalColorsLeft) counted += n;
    if (counted == totalColoredCells) return CarryOverColoredCells();
  }
  if (!colorsLeft || colorsLeft->size() != paletteSize) return drop("palette length");
  if (!totalColorsLeft || totalColorsLeft->size() != paletteSize) return drop("palette length");

  int resetCells = 0;
  for (int y = 0; y < yCells; ++y) {
    std::vector<int>& row = (*progress)[size_t(y)];
    for (int x = 0; x < xCells; ++x) {
      int& p = row[size_t(x)];
      const int n = colorNumbers[size_t(y)][size_t(x)];
      if (p < -1 || p >= static_cast<int>(paletteSize) || (n == -1 && p != -1)) {
        p = n;
        ++resetCells;
      }
    }
  }
  if (resetCells > 0) {
    Log::Warning("saved record of picture '", id, "': ", resetCells,
                 " cells held impossible values and are not colored");
    ReloadGrayscale = true;
  }

  const std::vector<int> left = CountCellsPerColor(*progress);
  if (*colorsLeft != left) {
    Log::Warning("saved record of picture '", id, "': colors left recomputed from the cells");
    *colorsLeft = left;
  }
  const std::vector<int> total = CountCellsPerColor(colorNumbers);
  if (*totalColorsLeft != total) *totalColorsLeft = total;

  if (playerProgress) {
    auto outside = [&](const ColoredCell& c) {
      return c[0] < 0 || c[1] < 0 || c[0] >= xCells || c[1] >= yCells || c[2] < 0 ||
             c[2] >= static_cast<int>(paletteSize);
    };
    const auto removed = std::erase_if(*playerProgress, outside);
    if (removed > 0) {
      Log::Warning("saved record of picture '", id, "': ", removed, " replay entries left out");
    }
  }
}

// The built-in pictures are rebuilt now and then (colors too close to tell
// apart become one, pale ones darker), which renumbers their palettes. Which
// cells the player has colored is still true of the new file, so those stay
// colored and their replay entries take the cell's color of the new file;
// every other cell starts uncolored again (a wrong color painted there named
// a color of the old palette) and the counters are counted afresh.
void PictureInformation::CarryOverColoredCells() {
  int colored = 0;
  for (int y = 0; y < yCells; ++y) {
    std::vector<int>& row = (*progress)[size_t(y)];
    for (int x = 0; x < xCells; ++x) {
      const int n = colorNumbers[size_t(y)][size_t(x)];
      if (n >= 0 && row[size_t(x)] == -1) {
        ++colored;
        continue;
      }
      row[size_t(x)] = n;
    }
  }
  colorsLeft = CountCellsPerColor(*progress);
  totalColorsLeft = CountCellsPerColor(colorNumbers);
  if (playerProgress) {
    // One entry per colored cell, in the order they were colored.
    std::vector<char> replayed(size_t(xCells) * size_t(yCells), 0);
    std::vector<ColoredCell> kept;
    kept.reserve(playerProgress->size());
    for (const ColoredCell& c : *playerProgress) {
      if (c[0] < 0 || c[1] < 0 || c[0] >= xCells || c[1] >= yCells) continue;
      const size_t cell = size_t(c[1]) * size_t(xCells) + size_t(c[0]);
      const int n = colorNumbers[size_t(c[1])][size_t(c[0])];
      if (n < 0 || (*progress)[size_t(c[1])][size_t(c[0])] != -1 || replayed[cell]) continue;
      replayed[cell] = 1;
      kept.push_back({c[0], c[1], n});
    }
    playerProgress = std::move(kept);
  }
  ReloadGrayscale = true;
  savedRecordCarriedOver = true;
  Log::Warning("saved record of picture '", id, "' was made for an earlier version of the picture; its ",
               colored, " colored cells are kept");
}

}  // namespace tinto
