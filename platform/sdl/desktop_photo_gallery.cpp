// The file chooser, the image loading and the album copies of DesktopPhotoGallery.
#include "platform/sdl/desktop_photo_gallery.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/desktop_permissions.h"
#include "platform/sdl/desktop_pictures_folder.h"
#include "platform/sdl/desktop_process.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

// Lets the player choose a picture, loads and shrinks images, and copies pictures into an album
// folder. PickImage runs an external chooser on a detached thread or hands the folder's images to
// the in-app picker, thumbnails are decoded one at a time by a single worker, and LoadImage and
// SaveImageToAlbum work on the calling thread. Results of picks, thumbnails and saves are posted
// to the reply queue. The chooser thread may outlive the gallery and so touches only the shared
// link; the thumbnail worker uses the gallery itself and is joined by the destructor.
constexpr const char* kDefaultPickTitle = "Choose a picture";
// The decoder reads PNG and JPEG; the chooser offers only those.
constexpr const char* kZenityImageFilter = "--file-filter=Images | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG";
constexpr const char* kKdialogImageFilter = "image/png image/jpeg";

struct Chooser {
  std::string program;
  std::vector<std::string> args;
};

// Prefers zenity, then kdialog, and gives nullopt when neither is in the path. For kdialog the
// order of arguments matters: the start folder follows --getopenfilename and the filter comes
// after it, so the filter is appended last and "." fills the folder's place when startFolder does
// not exist.
std::optional<Chooser> FindChooser(const std::string& title, bool imagesOnly,
                                   const std::filesystem::path& startFolder) {
  if (ProgramInPath("zenity")) {
    Chooser c{"zenity", {"--file-selection", "--title=" + title}};
    if (imagesOnly) c.args.emplace_back(kZenityImageFilter);
    // A trailing slash makes zenity open the folder rather than preselect it.
    if (FolderExists(startFolder)) c.args.push_back("--filename=" + startFolder.string() + "/");
    return c;
  }
  if (ProgramInPath("kdialog")) {
    Chooser c{"kdialog", {"--title", title, "--getopenfilename",
                          FolderExists(startFolder) ? startFolder.string() : std::string(".")}};
    if (imagesOnly) c.args.emplace_back(kKdialogImageFilter);
    return c;
  }
  return std::nullopt;
}

}  // namespace

// Shrinks by averaging the block of source pixels behind each output pixel, keeping the
// proportions. 4000x3000 with maxSize 1000 becomes 1000x750, each pixel the mean of a 4x4 block.
// An image that already fits, or a maxSize of zero or less, returns the same texture, not a copy.
TexturePtr ScaleDownToFit(const TexturePtr& image, int maxSize) {
  if (!image) return nullptr;
  const int w = image->width();
  const int h = image->height();
  const int longest = std::max(w, h);
  if (maxSize <= 0 || longest <= maxSize) return image;
  // The product is taken in 64 bits because width times maxSize can exceed an int. The lower bound
  // of 1 keeps thin images alive: 5000x2 at 1000 would otherwise get height 0.
  const int outW = std::max(1, int(int64_t(w) * maxSize / longest));
  const int outH = std::max(1, int(int64_t(h) * maxSize / longest));
  auto result = MakeTexture(outW, outH);
  // Per output column, the running channel sums of the source rows covered so far.
  std::vector<uint64_t> sums(size_t(outW) * 4);
  std::vector<int> columnStart(size_t(outW) + 1);
  // Column ox covers the source from columnStart[ox] up to columnStart[ox + 1], so one extra entry
  // closes the last column. With w 5 and outW 2 the edges are 0, 2, 5: blocks of 2 and 3, with no
  // source column skipped or counted twice. As outW never exceeds w, no block is empty and the
  // division below is by at least 1.
  for (int x = 0; x <= outW; ++x) columnStart[size_t(x)] = int(int64_t(x) * w / outW);
  const uint32_t* source = image->pixels();
  uint32_t* out = result->mutablePixels();
  for (int oy = 0; oy < outH; ++oy) {
    const int y0 = int(int64_t(oy) * h / outH);
    // The end of this band is the start of the next, computed by the same formula, so rows neither
    // overlap nor go missing.
    const int y1 = int(int64_t(oy + 1) * h / outH);
    std::fill(sums.begin(), sums.end(), 0);
    for (int y = y0; y < y1; ++y) {
      const uint32_t* row = source + size_t(y) * size_t(w);
      for (int ox = 0; ox < outW; ++ox) {
        uint64_t* s = &sums[size_t(ox) * 4];
        for (int x = columnStart[size_t(ox)]; x < columnStart[size_t(ox) + 1]; ++x) {
          const uint32_t p = row[x];
          s[0] += p & 0xff;
          s[1] += (p >> 8) & 0xff;
          s[2] += (p >> 16) & 0xff;
          s[3] += p >> 24;
        }
      }
    }
    for (int ox = 0; ox < outW; ++ox) {
      const uint64_t count =
          uint64_t(y1 - y0) * uint64_t(columnStart[size_t(ox) + 1] - columnStart[size_t(ox)]);
      const uint64_t* s = &sums[size_t(ox) * 4];
      // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
      auto channel = [&](int i) { return uint32_t((s[i] + count / 2) / count); };
      out[size_t(oy) * size_t(outW) + size_t(ox)] =
          channel(0) | (channel(1) << 8) | (channel(2) << 16) | (channel(3) << 24);
    }
  }
  return result;
}

DesktopPhotoGallery::DesktopPhotoGallery(DesktopReplyQueue& replies, Permissions& permissions,
                                         ImageCodec& codec, bool headless,
                                         std::filesystem::path picturesFolder)
    : replies_(replies),
      permissions_(permissions),
      codec_(codec),
      headless_(headless),
      picturesFolder_(std::move(picturesFolder)),
      link_(std::make_shared<Link>()) {
  link_->replies = &replies;
}

// Jobs still queued are dropped without an answer, while a decode already running is waited for.
// The mutex is released before the join because the worker needs it to see the stop flag.
DesktopPhotoGallery::~DesktopPhotoGallery() {
  {
    std::lock_guard lock(thumbnailMutex_);
    stopThumbnails_ = true;
    thumbnailJobs_.clear();
  }
  thumbnailWake_.notify_all();
  if (thumbnailThread_.joinable()) thumbnailThread_.join();
  // The chooser thread posts under this same mutex, so it either posts before the pointer is
  // cleared or finds null and drops its answer.
  std::lock_guard lock(link_->mutex);
  link_->replies = nullptr;
}

void DesktopPhotoGallery::LoadThumbnail(std::string_view path, int maxSize, ImageCallback onLoaded) {
  {
    std::lock_guard lock(thumbnailMutex_);
    thumbnailJobs_.push_back({std::string(path), maxSize, std::move(onLoaded)});
    // Started by the first request and kept until the destructor; joinable stays true, so later
    // requests reuse the worker.
    if (!thumbnailThread_.joinable()) thumbnailThread_ = std::thread([this] { LoadThumbnails(); });
  }
  thumbnailWake_.notify_one();
}

void DesktopPhotoGallery::LoadThumbnails() {
  for (;;) {
    ThumbnailJob job;
    {
      std::unique_lock lock(thumbnailMutex_);
      // The condition is tested before sleeping, so a job queued before the worker got here is not
      // missed. Stopping wins over jobs that remain.
      thumbnailWake_.wait(lock, [this] { return stopThumbnails_ || !thumbnailJobs_.empty(); });
      if (stopThumbnails_) return;
      job = std::move(thumbnailJobs_.front());
      thumbnailJobs_.pop_front();
    }
    // Thumbnails are for looking: a large photo is refused by the decoder's
    // limits like any other image, and an unreadable one answers null.
    const ImageDecodeResult decoded = codec_.DecodeFileToShow(job.path, job.maxSize);
    TexturePtr thumbnail = decoded ? ScaleDownToFit(decoded.texture, job.maxSize) : nullptr;
    // Captures the callback and the texture but not the gallery, so the reply does not depend on
    // the gallery still existing.
    replies_.Post([onLoaded = std::move(job.onLoaded), thumbnail = std::move(thumbnail)] {
      if (onLoaded) onLoaded(thumbnail);
    });
  }
}

void DesktopPhotoGallery::RequestPermission(ResultCallback onAnswer) {
  permissions_.Request(Permission::Storage, std::move(onAnswer));
}

void DesktopPhotoGallery::PickImage(std::string_view title, std::string_view mimeType, int maxSize,
                                    PickCallback onPicked) {
  // Moves onPicked away, so it may run once per call; each use returns straight after it.
  auto cancel = [&](std::string_view why) {
    Log::Info("gallery: no picture picked (", why, ")");
    if (onPicked) replies_.Post([onPicked = std::move(onPicked)] { onPicked(std::nullopt); });
  };
  const bool imagesOnly = mimeType.starts_with("image/");
  std::optional<Chooser> chooser;
  if (!headless_) {
    chooser = FindChooser(title.empty() ? kDefaultPickTitle : std::string(title), imagesOnly,
                          picturesFolder_);
  }
  // Comes before the headless test, so a headless run with an in-app picker still uses it.
  if (!chooser && inAppPicker_) {
    // The game's own list of the Pictures folder, from the next frame.
    Log::Debug("gallery: choosing from the images of ", picturesFolder_.string());
    replies_.Post([picker = inAppPicker_, images = ImagesInFolder(picturesFolder_),
                   onPicked = std::move(onPicked)]() mutable { picker(std::move(images), std::move(onPicked)); });
    return;
  }
  if (headless_) return cancel("headless run");
  if (!chooser) return cancel("no file chooser: install zenity or kdialog");
  {
    std::lock_guard lock(link_->mutex);
    // A second request is answered with nullopt instead of opening another window. The flag lives
    // in the link because the thread clears it even when the gallery is gone.
    if (link_->picking) return cancel("a chooser is already open");
    link_->picking = true;
  }
  Log::Debug("gallery: choosing with ", chooser->program, " (images up to ", maxSize, " px)");
  std::thread([link = link_, chooser = std::move(*chooser), onPicked = std::move(onPicked)]() mutable {
    // Blocks until the chooser exits, hence the separate thread. A non-zero exit code leaves path
    // empty, and onPicked then receives nullopt.
    const ProgramResult run = RunProgram(chooser.program, chooser.args);
    std::optional<std::string> path;
    if (!run.started) {
      Log::Warning("gallery: ", run.error);
    } else if (run.exitCode == 0) {
      // The output ends with a line break that is not part of the file name and would make the
      // existence check fail.
      std::string chosen = run.output;
      while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
      if (!chosen.empty() && FileExists(chosen)) {
        path = std::move(chosen);
      } else if (!chosen.empty()) {
        Log::Warning("gallery: the chooser named a file that is not there: ", chosen);
      }
    }
    // Held through the Post, so the destructor cannot clear the queue pointer between the null
    // check and its use.
    std::lock_guard lock(link->mutex);
    link->picking = false;
    if (link->replies == nullptr || !onPicked) return;
    link->replies->Post([onPicked = std::move(onPicked), path = std::move(path)] { onPicked(path); });
  }).detach();
}

TexturePtr DesktopPhotoGallery::LoadImage(std::string_view path, int maxSize) {
  const ImageDecodeResult decoded = codec_.DecodeFileToShow(std::string(path), maxSize);
  if (!decoded) {
    Log::Warning("gallery: cannot load ", path, ": ", decoded.message);
    return nullptr;
  }
  return ScaleDownToFit(decoded.texture, maxSize);
}

// Copies on the calling thread before returning; only the answer waits for the queue. A refused
// permission or a failed copy is answered with false.
void DesktopPhotoGallery::SaveImageToAlbum(std::string_view path, std::string_view album,
                                           std::string_view fileName, ResultCallback onDone) {
  bool ok = false;
  if (!HasPermission()) {
    Log::Warning("gallery: not saving ", path, ": the storage permission is refused");
  } else {
    const std::filesystem::path folder = picturesFolder_ / SafeFileName(album, kDefaultAlbum);
    const std::filesystem::path source{std::string(path)};
    // An empty fileName keeps the source's own name, so a path ending in trip/a.png asks for
    // a.png.
    const std::string name =
        fileName.empty() ? source.filename().string() : std::string(fileName);
    const CopyResult copy = CopyToUniqueName(source, folder, name);
    ok = copy.ok;
    if (ok) {
      Log::Info("gallery: saved ", copy.path.string());
    } else {
      Log::Warning("gallery: cannot save ", path, ": ", copy.error);
    }
  }
  if (onDone) replies_.Post([onDone = std::move(onDone), ok] { onDone(ok); });
}

void DesktopPhotoGallery::OpenAppSettings() {
  Log::Info("gallery: the desktop has no settings page; permissions are refused only through ",
            kRefusePermissionsVariable);
}

}  // namespace tinto
