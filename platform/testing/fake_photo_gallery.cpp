// The fake gallery's answers, and nearest-pixel scaling for LoadImage.
#include "platform/testing/fake_photo_gallery.h"

#include <algorithm>

namespace tinto {

// Records what the game asks of the gallery and answers from the configured fields. Callbacks go
// through replies, with the result captured at the time of the call, so later configuration
// changes don't alter a held-back answer. LoadImage instead returns its texture directly.
bool FakePhotoGallery::HasPermission() const {
  return permissions ? permissions->Has(Permission::Storage) : granted;
}

void FakePhotoGallery::RequestPermission(ResultCallback onAnswer) {
  ++permissionRequests;
  if (permissions) {
    // This answer travels through the replies of the attached permissions, so their deferred flag
    // decides when it arrives.
    permissions->Request(Permission::Storage, std::move(onAnswer));
    return;
  }
  if (onAnswer) replies.Send([onAnswer = std::move(onAnswer), answer = granted] { onAnswer(answer); });
}

void FakePhotoGallery::PickImage(std::string_view title, std::string_view mimeType, int maxSize,
                                 PickCallback onPicked) {
  picks.push_back({std::string(title), std::string(mimeType), maxSize});
  if (onPicked) replies.Send([onPicked = std::move(onPicked), answer = pickAnswer] { onPicked(answer); });
}

TexturePtr FakePhotoGallery::LoadImage(std::string_view path, int maxSize) {
  loads.emplace_back(path);
  auto it = images_.find(std::string(path));
  if (it == images_.end() || !it->second || it->second->destroyed()) return nullptr;
  const Texture& source = *it->second;
  const int w = source.width(), h = source.height();
  const int longest = std::max(w, h);
  int outW = w, outH = h;
  // Images are only shrunk, never enlarged; a maxSize of 0 or less keeps the full size. For
  // 4000x3000 and maxSize 1000 the result is 1000x750. The minimum of 1 keeps a very thin image
  // from losing a side: 5000x2 would otherwise become 1000x0.
  if (maxSize > 0 && longest > maxSize) {
    outW = std::max(1, int(int64_t(w) * maxSize / longest));
    outH = std::max(1, int(int64_t(h) * maxSize / longest));
  }
  auto result = MakeTexture(outW, outH);
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      // Rounding down keeps the source index below w and h: shrinking width 4 to 2 reads columns 0
      // and 2.
      result->SetPixel32(x, y, source.GetPixel32(int(int64_t(x) * w / outW), int(int64_t(y) * h / outH)));
    }
  }
  return result;
}

void FakePhotoGallery::SaveImageToAlbum(std::string_view path, std::string_view album,
                                        std::string_view fileName, ResultCallback onDone) {
  saves.push_back({std::string(path), std::string(album), std::string(fileName)});
  if (onDone) replies.Send([onDone = std::move(onDone), ok = saveSucceeds] { onDone(ok); });
}

}  // namespace tinto
