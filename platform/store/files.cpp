// Whole-file reads and atomic writes on POSIX file calls, so that every
// failure comes back as an errno text instead of an exception, and so that
// the data can be fsynced before the rename makes it visible.
#include "platform/store/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tinto {
namespace {

std::string Describe(const std::filesystem::path& path, const char* what, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// Writes all bytes, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

// What kind of thing a file-system entry is, for messages about paths that
// name something other than a file.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  return tmp;
}

FileData ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes) {
  FileData result;
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer that
  // never comes. It changes nothing for a regular file, the only kind read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.notFound = errno == ENOENT;
    result.error = Describe(path, "cannot open", errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = Describe(path, "cannot inspect", errno);
    ::close(fd);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.notRegular = true;
    result.error = "not a regular file: " + path.string() + " is " + KindOf(info.st_mode);
    ::close(fd);
    return result;
  }
  if (uint64_t(info.st_size) > maxBytes) {
    result.tooLarge = true;
    result.error = "refusing " + path.string() + ": " + std::to_string(info.st_size) +
                   " bytes, more than the limit of " + std::to_string(maxBytes);
    ::close(fd);
    return result;
  }
  try {
    result.bytes.resize(size_t(info.st_size));
  } catch (const std::bad_alloc&) {
    result.error = "out of memory reading " + path.string();
    ::close(fd);
    return result;
  }
  // The size may change while reading; read until end of file, within the limit.
  size_t used = 0;
  for (;;) {
    if (used == result.bytes.size()) {
      // Probe before growing, so a file read to its end is not copied into a
      // larger buffer only to learn that nothing follows.
      char probe;
      ssize_t extra = ::read(fd, &probe, 1);
      if (extra < 0 && errno == EINTR) continue;
      if (extra < 0) {
        result.error = Describe(path, "cannot read", errno);
        result.bytes.clear();
        ::close(fd);
        return result;
      }
      if (extra == 0) break;
      if (used >= maxBytes) {
        result.tooLarge = true;
        result.error = "refusing " + path.string() + ": it grew past the limit while read";
        result.bytes.clear();
        ::close(fd);
        return result;
      }
      result.bytes.resize(std::min<uint64_t>(maxBytes, used + 4096 + used / 2));
      result.bytes[used++] = probe;
      continue;
    }
    ssize_t n = ::read(fd, result.bytes.data() + used, result.bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = Describe(path, "cannot read", errno);
      result.bytes.clear();
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    used += size_t(n);
  }
  result.bytes.resize(used);
  ::close(fd);
  result.ok = true;
  return result;
}

FileStatus CheckOutputPath(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Nothing by that name: a new file, whose folder the write itself checks.
    if (errno == ENOENT || errno == ENOTDIR) return FileStatus::Success();
    return FileStatus::Failure(Describe(path, "cannot inspect", errno));
  }
  if (S_ISREG(info.st_mode)) return FileStatus::Success();
  return FileStatus::Failure("refusing to write " + path.string() + ": it is " + KindOf(info.st_mode) +
                             ", not a regular file");
}

namespace {
std::atomic<StorageCommitHook> gCommitHook{nullptr};

void Committed(const std::filesystem::path& folder) {
  if (const StorageCommitHook hook = gCommitHook.load(std::memory_order_acquire)) hook(folder);
}
}  // namespace

void SetStorageCommitHook(StorageCommitHook hook) { gCommitHook.store(hook, std::memory_order_release); }

FileStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  // The rename below would put a regular file in the place of a device or a
  // pipe (as root even /dev/null): only files and new names are written.
  if (FileStatus target = CheckOutputPath(path); !target) return target;
  const std::filesystem::path tmp = TemporaryPathFor(path);
  // O_TRUNC: a temporary file left by a crash is simply overwritten. Anything
  // else under that name is left alone: O_NONBLOCK keeps a pipe from holding
  // the open, O_NOFOLLOW keeps a link from leading the write elsewhere.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return FileStatus::Failure(Describe(tmp, "cannot create", errno));
  struct stat tmpInfo {};
  if (::fstat(fd, &tmpInfo) != 0 || !S_ISREG(tmpInfo.st_mode)) {
    ::close(fd);
    return FileStatus::Failure("refusing to write " + tmp.string() + ": it is not a regular file");
  }

  int err = 0;
  const char* failed = nullptr;
  const std::filesystem::path* subject = &tmp;
  if (!WriteAll(fd, bytes, err)) {
    failed = "cannot write";
  } else if (::fsync(fd) != 0) {
    err = errno;
    failed = "cannot flush";
  }
  if (::close(fd) != 0 && failed == nullptr) {
    err = errno;
    failed = "cannot close";
  }
  if (failed == nullptr && std::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    failed = "cannot replace";
    subject = &path;
  }
  if (failed != nullptr) {
    ::unlink(tmp.c_str());
    FileStatus status = FileStatus::Failure(Describe(*subject, failed, err));
    status.diskFull = err == ENOSPC || err == EDQUOT || err == EFBIG;
    return status;
  }
  SyncFolder(path.parent_path());
  Committed(path.parent_path());
  return FileStatus::Success();
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool PathExists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool FolderExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

FileStatus RemoveFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) return FileStatus::Failure("cannot remove " + path.string() + ": " + ec.message());
  Committed(path.parent_path());
  return FileStatus::Success();
}

FileStatus CreateFolders(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return FileStatus::Failure("cannot create folder " + path.string() + ": " + ec.message());
  if (!FolderExists(path)) return FileStatus::Failure("not a folder: " + path.string());
  return FileStatus::Success();
}

FileStatus MoveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    return FileStatus::Failure("cannot move " + from.string() + " to " + to.string() + ": " +
                               std::strerror(errno));
  }
  Committed(to.parent_path());
  return FileStatus::Success();
}

FileLock::FileLock(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    const int err = errno;
    error_ = Describe(path, "cannot open", err);
    // O_NOFOLLOW refuses a link with ELOOP.
    if (err == ELOOP) state_ = State::NotRegular;
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = path.string() + " is " + KindOf(info.st_mode) + ", not a regular file";
    state_ = State::NotRegular;
    ::close(fd_);
    fd_ = -1;
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  const int err = errno;
  if (err == EWOULDBLOCK) {
    state_ = State::Busy;
    error_ = path.string() + " is locked by another process";
  } else {
    error_ = Describe(path, "cannot lock", err);
  }
  ::close(fd_);
  fd_ = -1;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool GlobMatch(std::string_view pattern, std::string_view name) {
  // Iterative matching with one backtrack point: linear in practice, never exponential.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (GlobMatch(pattern, name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tinto
