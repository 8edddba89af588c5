// The preferences store: int, float and string values by key, kept in one
// human-readable file in the data folder.
//
// Writes are batched. SetX only changes memory and marks the store dirty;
// the Host calls FlushIfDirty() once per frame (so at most one write per
// frame) and Flush() on pause and on quit. Every write replaces the file
// atomically, so a crash leaves either the old or the new file.
//
// A missing key reads as the default (0, 0.0 or ""), and so does a key that
// holds another type: an int key read as a float or a string gives the
// default. A damaged file loads every line that is still readable, logs
// what it skipped and never stops the game. The store is used from the main
// thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/files.h"

namespace tinto {

class Prefs {
 public:
  // The file name inside the data folder.
  static constexpr const char* kFileName = "prefs.txt";

  // A store kept only in memory: Flush writes nothing. For tests.
  Prefs() = default;
  // A store backed by the given file, loaded now; a missing file is an empty store.
  explicit Prefs(std::filesystem::path file);

  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file when something changed since the last write. Returns false
  // only when a write was needed and failed: the store stays dirty, so the
  // next call tries again, and the failure is logged once, not every frame.
  bool FlushIfDirty();
  // The same once a frame, at a moment in seconds (the host's monotonic
  // clock): after a failed write the next try waits, 1 s at first and twice
  // as long after each further failure, up to a minute, so a full disk is
  // not written to every frame.
  bool FlushIfDirty(double nowSeconds);
  // Writes the file now, changed or not. Returns false when the write failed.
  bool Flush();

  bool dirty() const { return dirty_; }
  // How many writes succeeded (for an in-memory store, how many would have
  // happened); lets tests see the batching.
  int writeCount() const { return writeCount_; }
  // How many writes failed.
  int failedWriteCount() const { return failedWriteCount_; }
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kLongestRetrySeconds = 60.0;
  // Empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }
  // Number of stored keys.
  size_t size() const { return values_.size(); }

  // The file's text for the current values, and the reverse. Parse fills
  // what it can read and returns the number of lines it had to skip.
  std::string Serialize() const;
  int Parse(std::string_view text);

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  bool Write();

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool failing_ = false;
  int writeCount_ = 0;
  int failedWriteCount_ = 0;
  double retryDelay_ = 0.0;  // the wait after the last failure
  double retryAt_ = 0.0;     // no timed flush before this moment
  bool retryTimed_ = false;  // retryAt_ is to be set from the next timed flush
};

}  // namespace tinto
