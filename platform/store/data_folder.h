// The per-user data folder: where the saved game, the preferences and the
// pictures made from photos live. The desktop backend hands in its path at
// start (SDL's pref path, or --data-dir); tests hand in a temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/files.h"

namespace tinto {

class DataFolder {
 public:
  // Uses the given folder, creating it when missing. Whether that worked is
  // in ok() / error(); the paths are usable either way.
  explicit DataFolder(std::filesystem::path root);

  const std::filesystem::path& Path() const { return root_; }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // A path inside the folder. Leading slashes are ignored, so "/CustomPictures"
  // names a sub-folder rather than the file-system root, and ".." parts are
  // dropped so nothing points outside the folder.
  std::filesystem::path File(std::string_view relative) const;

  // Like File, and creates that sub-folder (with parents) when missing.
  // A failure is logged; the path is returned anyway.
  std::filesystem::path Folder(std::string_view relative) const;

 private:
  std::filesystem::path root_;
  bool ok_ = true;
  std::string error_;
};

}  // namespace tinto
