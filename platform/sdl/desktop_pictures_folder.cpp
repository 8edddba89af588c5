// Reading user-dirs.dirs and copying into the Pictures folder. A name is
// claimed with O_EXCL before the bytes are written, so two saves in the same
// moment can never pick the same name.
#include "platform/sdl/desktop_pictures_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/strings.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

// Finds the user's Pictures folder, copies files into it under free names and lists the images it
// holds. The folder comes from the desktop's user-dirs.dirs file when that has a usable entry,
// else it is "Pictures" under the home folder. CopyToUniqueName cleans the wanted name with
// SafeFileName, then tries numbered variants until one can be created. Failures come back as error
// text or an empty result rather than being logged here.
constexpr size_t kMaxFileNameBytes = 120;
constexpr int kMaxNameAttempts = 10000;

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text: "$HOME/..." or an
// absolute path, in double quotes; the last entry wins, as when a shell reads
// the file. Empty when missing or unusable.
fs::path PicturesEntry(std::string_view text, const fs::path& home) {
  fs::path found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (!line.starts_with(kKey)) continue;
    std::string_view value = Trim(line.substr(kKey.size()));
    // Forgets the earlier entry before this one is checked, so a last entry that is malformed or
    // switched off also cancels a good one above it.
    found.clear();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    constexpr std::string_view kHome = "$HOME";
    // The name must end here or go on with a slash, so "$HOMES/x" is not taken for the home
    // folder. "$HOME/Art" leaves "Art", which is joined to home.
    if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      std::string_view rest = value.substr(kHome.size());
      while (rest.starts_with('/')) rest.remove_prefix(1);
      // "$HOME" alone is how the file says the folder is switched off.
      if (!rest.empty()) found = home / std::string(rest);
    } else if (value.starts_with('/')) {
      found = fs::path(std::string(value));
    }
  }
  return found;
}

fs::path HomeFolder() {
  // A relative HOME is ignored, since the result would depend on the working directory; the user
  // database is asked next.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return fs::temp_directory_path();
}

}  // namespace

fs::path FindPicturesFolder(const fs::path& home, const fs::path& configHome) {
  const fs::path config = configHome.empty() ? home / ".config" : configHome;
  const FileData dirs = ReadWholeFile(config / "user-dirs.dirs", 256 * 1024);
  if (dirs) {
    fs::path entry = PicturesEntry(dirs.bytes, home);
    if (!entry.empty()) return entry;
  }
  return home / "Pictures";
}

fs::path UserPicturesFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return FindPicturesFolder(HomeFolder(),
                            config != nullptr && config[0] == '/' ? fs::path(config) : fs::path());
}

// The order matters: leading dots and blanks go before the length is measured, and trailing blanks
// after the cut, which may expose new ones. The fallback is returned as given, without cleaning.
std::string SafeFileName(std::string_view name, std::string_view fallback) {
  std::string safe;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    safe.push_back(c == '/' || c == '\\' || u < 0x20 || u == 0x7f ? '_' : c);
  }
  size_t start = 0;
  while (start < safe.size() && (safe[start] == '.' || safe[start] == ' ')) ++start;
  safe.erase(0, start);
  if (safe.size() > kMaxFileNameBytes) {
    // Looks at the first byte that would be dropped. If a three-byte character fills bytes 119 to
    // 121, byte 120 is a continuation, so the cut moves to 119 and the whole character goes.
    size_t cut = kMaxFileNameBytes;
    // Back off over UTF-8 continuation bytes so no character is cut in half.
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xc0) == 0x80) --cut;
    safe.resize(cut);
  }
  while (!safe.empty() && safe.back() == ' ') safe.pop_back();
  return safe.empty() ? std::string(fallback) : safe;
}

CopyResult CopyToUniqueName(const fs::path& source, const fs::path& folder,
                            std::string_view fileName) {
  CopyResult result;
  // Read before anything is created, so an unreadable source leaves no folder or claimed name
  // behind.
  const FileData bytes = ReadWholeFile(source);
  if (!bytes) {
    result.error = bytes.error;
    return result;
  }
  if (FileStatus made = CreateFolders(folder); !made) {
    result.error = made.error;
    return result;
  }
  const fs::path wanted(SafeFileName(fileName, "image"));
  const std::string stem = wanted.stem().string();
  const std::string extension = wanted.extension().string();
  for (int n = 1; n <= kMaxNameAttempts; ++n) {
    // "photo.jpg" is tried first, then "photo (2).jpg", "photo (3).jpg" and so on.
    const fs::path candidate =
        folder / (n == 1 ? stem + extension : stem + " (" + std::to_string(n) + ")" + extension);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Only a taken name leads to the next number; another error, such as a folder without write
      // access, would repeat for each of them.
      if (errno == EEXIST) continue;
      result.error = "cannot create " + candidate.string() + ": " + std::strerror(errno);
      return result;
    }
    ::close(fd);
    if (FileStatus written = WriteFileAtomic(candidate, bytes.bytes); !written) {
      // Gives up the claimed name, so a failed save does not leave an empty picture.
      RemoveFile(candidate);
      result.error = written.error;
      return result;
    }
    result.ok = true;
    result.path = candidate;
    return result;
  }
  result.error = "no free name for " + wanted.string() + " in " + folder.string();
  return result;
}

std::vector<std::string> ImagesInFolder(const std::filesystem::path& folder, size_t limit) {
  struct Found {
    fs::file_time_type time;
    std::string path;
  };
  std::vector<Found> found;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  // An error ends the walk but keeps what was found so far; a missing folder gives an empty list.
  for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
    // Entries directly in the folder have depth 0, so "a/b/c.png" at depth 2 is listed and
    // "a/b/c/d.png" is not. Folders at depth 3 are not entered.
    if (it.depth() > 2) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    std::string extension = it->path().extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") continue;
    // When the time cannot be read the call yields the earliest possible value, which puts the
    // file last.
    const fs::file_time_type time = it->last_write_time(fileError);
    found.push_back({time, it->path().string()});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // Newest first; equal times fall back to the path so the order is fixed. The limit is applied
    // after sorting and so keeps the newest.
    return a.time != b.time ? a.time > b.time : a.path < b.path;
  });
  std::vector<std::string> paths;
  for (size_t i = 0; i < found.size() && i < limit; ++i) paths.push_back(std::move(found[i].path));
  return paths;
}

}  // namespace tinto
