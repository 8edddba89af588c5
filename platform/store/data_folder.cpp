// The per-user data folder and safe paths inside it.
#include "platform/store/data_folder.h"

#include "platform/core/log.h"

namespace tinto {

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
  FileStatus made = CreateFolders(root_);
  if (!made) {
    ok_ = false;
    error_ = made.error;
    Log::Error("data folder unusable: ", made.error);
  }
}

std::filesystem::path DataFolder::File(std::string_view relative) const {
  std::filesystem::path result = root_;
  // Split by hand: a leading '/' or a ".." must not lead out of the folder.
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") result /= std::string(part);
    start = end + 1;
  }
  return result;
}

std::filesystem::path DataFolder::Folder(std::string_view relative) const {
  std::filesystem::path folder = File(relative);
  FileStatus made = CreateFolders(folder);
  if (!made) Log::Error("data folder: ", made.error);
  return folder;
}

}  // namespace tinto
