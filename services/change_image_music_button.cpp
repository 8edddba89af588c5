// ChangeImageMusicButton: a track button's look; see change_image_music_button.h.
#include "services/change_image_music_button.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"

namespace tinto {

// Toggles between the two images, using the play image's own active state as the only record of
// which look is on. A missing node stops the toggle before anything changes.
void ChangeImageMusicButton::ChangeImage() {
  if (!PlayImage || !StopImage || !Border) {
    Log::Debug("ChangeImageMusicButton: PlayImage, StopImage or Border is not set");
    return;
  }
  Border->SetActive(true);
  // Read before either image is switched, since the play image showing means this tap starts the
  // track.
  const bool playing = PlayImage->activeSelf();
  StopImage->SetActive(playing);
  PlayImage->SetActive(!playing);
}

void ChangeImageMusicButton::ShowStopped() {
  if (PlayImage) PlayImage->SetActive(true);
  if (StopImage) StopImage->SetActive(false);
  if (Border) Border->SetActive(false);
}

void ChangeImageMusicButton::RemapReferences(const CloneMap& map) {
  map.Remap(PlayImage);
  map.Remap(StopImage);
  map.Remap(Border);
}

}  // namespace tinto
