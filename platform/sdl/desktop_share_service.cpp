// xdg-open, the clipboard and the Pictures-folder copy behind DesktopShareService.
#include "platform/sdl/desktop_share_service.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/sdl/desktop_pictures_folder.h"
#include "platform/sdl/desktop_process.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

// The path as the player knows it: the home folder written as "~".
std::string ShortPath(const std::filesystem::path& path) {
  const std::string full = path.string();
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return full;
  // The trailing slash keeps a sibling folder from matching: with HOME=/home/me,
  // /home/me/Pictures/a.png becomes ~/Pictures/a.png, while /home/me2/a.png stays as it is.
  const std::string prefix = std::string(home) + "/";
  return full.starts_with(prefix) ? "~/" + full.substr(prefix.size()) : full;
}

}  // namespace

// The permissions are held by reference, so they must outlive the service, and a later change to
// them counts at the next call. The album folder is only named here; CopyToUniqueName creates it
// when an image is first saved.
DesktopShareService::DesktopShareService(const Permissions& permissions, bool headless,
                                         std::filesystem::path picturesFolder)
    : permissions_(permissions),
      headless_(headless),
      album_(std::move(picturesFolder) / std::string(kDefaultAlbum)) {}

// Serves both ShareFile and ShareToOther. True means that xdg-open was started, or would have been
// in a headless run, not that a viewer showed the file: StartProgram does not wait for the
// outcome.
bool DesktopShareService::OpenWithDefaultProgram(std::string_view path) {
  std::error_code ec;
  // An absolute path can never be mistaken for an option of xdg-open.
  const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(path), ec);
  // The empty path is tested on its own because standard libraries differ in what absolute() makes
  // of it. This check comes before the headless one, so a headless run still reports a missing
  // file.
  if (path.empty() || ec || !FileExists(file)) {
    Log::Warning("share: no such file \"", path, "\"");
    return false;
  }
  if (headless_) {
    Log::Info("share: would open ", file.string(), " (headless run)");
    return true;
  }
  std::string error;
  if (!StartProgram("xdg-open", {file.string()}, error)) {
    Log::Warning("share: ", error);
    return false;
  }
  // The clipboard is an extra: whatever happens there, the share counts as done once xdg-open has
  // started.
  CopyImageToClipboard(file);
  return true;
}

void DesktopShareService::CopyImageToClipboard(const std::filesystem::path& file) {
  // SDL's clipboard holds text only; xclip keeps serving the image after we
  // hand it over. Without it (or without X11) opening the file is the share.
  if (std::getenv("DISPLAY") == nullptr || !ProgramInPath("xclip")) return;
  std::string error;
  if (!StartProgram("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", file.string()},
                    error)) {
    Log::Debug("share: the image stays off the clipboard: ", error);
  }
}

void DesktopShareService::ShareFile(std::string_view path) { OpenWithDefaultProgram(path); }

void DesktopShareService::ShareText(std::string_view text) {
  const std::string copy(text);
  if (!headless_ && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(copy.c_str()) == 0) {
    Log::Info("share: text copied to the clipboard: ", copy);
    Notice("Copied to the clipboard");
    return;
  }
  Log::Info("share: text (no clipboard): ", copy);
  // Nothing to paste from: the player reads the text instead.
  Notice("No clipboard to copy to here. Pass it on: " + copy);
}

bool DesktopShareService::ShareToInstagram(std::string_view, std::string_view imagePath) {
  Log::Debug("share: no app to hand ", imagePath, " to on the desktop");
  return false;
}

void DesktopShareService::ShareToOther(std::string_view imagePath) {
  OpenWithDefaultProgram(imagePath);
}

// Only the camera and storage names are looked up; a name not known here counts as granted.
bool DesktopShareService::HasPermission(std::string_view permissionName) const {
  if (permissionName == kCameraPermissionName) return permissions_.Has(Permission::Camera);
  if (permissionName == kWriteStoragePermissionName) return permissions_.Has(Permission::Storage);
  return true;
}

void DesktopShareService::SaveImageToGallery(std::string_view path, std::string_view title,
                                             std::string_view description) {
  lastSaved_.clear();
  if (!permissions_.Has(Permission::Storage)) {
    Log::Warning("gallery: not saving ", path, ": the storage permission is refused");
    return;
  }
  const std::filesystem::path source{std::string(path)};
  const std::string name = SafeFileName(title, kDefaultAlbum) + source.extension().string();
  const CopyResult copy = CopyToUniqueName(source, album_, name);
  if (!copy.ok) {
    Log::Warning("gallery: cannot save ", path, ": ", copy.error);
    Notice(copy.diskFull ? std::string("Your picture can't be saved: the disk is full")
                         : "Your picture can't be saved to " + ShortPath(album_));
    return;
  }
  lastSaved_ = copy.path;
  // The desktop keeps no description with a file; the log line has it.
  Log::Info("gallery: saved ", copy.path.string(), " \"", description, "\"");
  Notice("Saved to " + ShortPath(copy.path));
}

}  // namespace tinto
