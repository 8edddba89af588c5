// The user's Pictures folder, where "saving to the gallery" puts images on
// the desktop, and copying a file into it without overwriting anything.
//
// The folder is XDG_PICTURES_DIR from user-dirs.dirs (in $XDG_CONFIG_HOME,
// else ~/.config), else ~/Pictures. The game's images go into an album
// sub-folder ("Tinto" unless the caller names one).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tinto {

inline constexpr std::string_view kDefaultAlbum = "Tinto";

// The Pictures folder for a home folder and a configuration folder (an empty
// configHome means home/.config). The folder may not exist yet.
std::filesystem::path FindPicturesFolder(const std::filesystem::path& home,
                                         const std::filesystem::path& configHome);

// The Pictures folder of the user running the game (HOME, XDG_CONFIG_HOME).
std::filesystem::path UserPicturesFolder();

// The PNG and JPEG files in folder and its sub-folders (two levels down),
// newest first, at most limit of them; none when the folder is missing.
std::vector<std::string> ImagesInFolder(const std::filesystem::path& folder, size_t limit = 500);

// A name that is safe as one file name: no folder separators, control
// characters or leading dots, at most 120 bytes (cut on a character
// boundary); fallback when nothing usable is left.
std::string SafeFileName(std::string_view name, std::string_view fallback);

struct CopyResult {
  bool ok = false;
  std::filesystem::path path;  // where the copy went
  std::string error;
  bool diskFull = false;  // it failed for want of room
};

// Copies source into folder (created when missing) as fileName, or, when
// that name is taken, as "stem (2).ext", "stem (3).ext", ...; existing files
// are never replaced. The copy is written whole under a hidden temporary
// name first and named only then; temporaries a stopped game left are
// removed on the way.
CopyResult CopyToUniqueName(const std::filesystem::path& source,
                            const std::filesystem::path& folder, std::string_view fileName);

}  // namespace tinto
