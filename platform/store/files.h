// Whole-file reading and writing, and the few folder operations the game
// needs. Nothing here throws: every call reports success or failure with an
// error text, so a caller can log it and keep its good data.
//
// WriteFileAtomic never leaves a half-written file behind: the bytes go to a
// temporary file in the same folder, are flushed to the disk and only then
// renamed over the old file. If anything fails on the way, the previous file
// is left exactly as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tinto {

// Success or failure of a file operation; error says why it failed.
struct FileStatus {
  bool ok = true;
  std::string error;
  // The write failed for want of room: a full disk, a used-up quota or a
  // file-size limit.
  bool diskFull = false;

  explicit operator bool() const { return ok; }
  static FileStatus Success() { return {}; }
  static FileStatus Failure(std::string why) { return {false, std::move(why)}; }
};

// The contents of a whole file, or why they could not be read. notFound is
// set when the file simply does not exist, which callers often treat as
// "nothing saved yet" rather than as damage.
struct FileData {
  bool ok = false;
  bool notFound = false;
  // The path names a folder, a pipe, a device or a socket: refused unopened
  // (a pipe would block the read forever).
  bool notRegular = false;
  // Larger than the caller's limit (at open, or while it was read).
  bool tooLarge = false;
  std::string bytes;
  std::string error;

  explicit operator bool() const { return ok; }
};

// Files larger than this are refused by ReadWholeFile unless the caller asks
// for more; a saved game is a few megabytes at most.
inline constexpr uint64_t kDefaultReadLimit = 64ull * 1024 * 1024;

// Reads a whole regular file. A file larger than maxBytes, and anything that
// is not a regular file, is refused unread; neither ever blocks.
FileData ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes = kDefaultReadLimit);

// Whether path may be written: it names a regular file or nothing yet. A
// device, pipe, socket or folder is refused with a message saying what it is.
FileStatus CheckOutputPath(const std::filesystem::path& path);

// Called after a write, a move or a removal of a file has reached its folder
// (WriteFileAtomic, MoveFile, RemoveFile), from the thread that made it. A
// platform whose storage lives elsewhere (a browser's database) writes the
// folder back from here. Unset (the desktop): nothing is called.
using StorageCommitHook = void (*)(const std::filesystem::path& folder);
void SetStorageCommitHook(StorageCommitHook hook);

// Replaces the file with the given bytes, atomically (see the top of this file).
// The folder must exist, and path must pass CheckOutputPath.
FileStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The temporary file WriteFileAtomic writes before renaming it into place
// (the path plus ".tmp"). A crash can leave one behind; the next write simply
// replaces it. Because the name is fixed, one file must not be written from
// two threads at once.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

bool FileExists(const std::filesystem::path& path);
// Whether anything at all has this name: a file, a folder, a pipe, a device
// or a link (a broken one included).
bool PathExists(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);

// Removes a file (or an empty folder). Removing something that is not there succeeds.
FileStatus RemoveFile(const std::filesystem::path& path);

// Creates the folder and any missing parents. An existing folder succeeds.
FileStatus CreateFolders(const std::filesystem::path& path);

// Renames a file, replacing the destination. Used to move a broken file aside.
FileStatus MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);

// An advisory lock (flock) on a file, held until the object goes. A game
// takes one on its data folder's lock file so that a second game started on
// the same folder can tell and stay out of its saves.
class FileLock {
 public:
  enum class State {
    Held,       // this object holds the lock
    Busy,       // another process holds it
    Unusable,   // the file cannot be opened or locked (error says why)
    // Something other than a regular file has the name (a pipe, a folder, a
    // link, a device): nothing can be locked there, and a second game could
    // not tell this one is running.
    NotRegular,
  };

  FileLock() = default;
  // Tries once, without waiting. The file is created when missing; an
  // existing one that cannot be written is still locked through a read-only
  // handle (locks do not need write access).
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  State state_ = State::Unusable;
  std::string error_;
};

// Names (not paths) of the regular files in folder matching a glob pattern
// with '*' and '?', for example "custom_*.csv", sorted by name. A missing
// folder lists nothing.
std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view pattern);

// Whether name matches a glob pattern with '*' (any run) and '?' (one byte).
bool GlobMatch(std::string_view pattern, std::string_view name);

}  // namespace tinto
