// What happens once a picture is finished, and the completion view.
//
// After every coloring action the coloring screen asks CheckCompleted(); a
// picture whose last cell was just colored is counted, celebrated (sound,
// confetti, the next congratulation text), zoomed out, and the
// level-complete popup follows a second later. The 1st, 5th and 12th
// finished picture ask for a store review, unless the player declined it
// once. A finished picture opened again shows the completion view at once
// (ShowCompletionView), which replays the coloring cell by cell from the
// picture's record.
//
// A finished picture is celebrated once: the test acts on the moment the
// last cell is colored, and a finished picture stays finished (taps on it,
// a finger resting on it, a reopening) until the next picture is set up,
// which also closes the completion view.
//
// The screen configuration puts this component on the coloring screen's
// node, hands it the coloring screen and its references, and hands it to
// the coloring screen (GameController::SetCompletion).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "model/app_links.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/wiring_check.h"
#include "platform/gfx/texture.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class GameController;
class Prefs;
class RawImage;
class Text;

class PictureCompletion : public SingletonComponent<PictureCompletion>, public Wired {
 public:
  PictureCompletion() = default;
  explicit PictureCompletion(GameController& screen) : screen_(&screen) {}

  // What the screen configuration hands over.
  struct References {
    // The completion view, its picture (the replay plays on it) and texts.
    Node* wellDone = nullptr;
    RawImage* ImageWellDone = nullptr;
    // The finished picture handed to sharing (the level-complete popup's).
    RawImage* imageForSharing = nullptr;
    Text* ProgressText = nullptr;
    Text* ProfileText = nullptr;
    Text* RandomText = nullptr;
    Node* wellDoneSecretBadge = nullptr;
    // Where the confetti of a finished picture goes, and the sound played.
    Node* levelCompletePopup = nullptr;
    AudioClipPtr WellDone;
    // The confetti burst copied under the popup (inactive; copies start it).
    Node* confettiTemplate = nullptr;
    // The achievements count every finished picture; they sit above the
    // coloring screen, so they come in as a hook.
    std::function<void()> SetAchievementIds;
  };
  References refs;

  // The completion view's replay shows the picture's gray at this alpha
  // under the cells as they are painted again.
  float textureAlpha = 0.5f;
  // The app's store page, opened by the review prompt's "I like it!".
  std::string storePageUrl = AppLinks::kStorePage;

  // Tests the open picture and celebrates it when it is finished.
  void CheckCompleted();
  // Opens the completion view for the open (finished) picture: its gray,
  // the replay of its record, the next congratulation text.
  void SetInformationToWellDone();
  // The replay runs (its flag drops when the last record is painted or its
  // texture goes with the picture).
  bool replaying() const { return replaying_; }
  // The texture the replay paints on.
  const TexturePtr& replayTexture() const { return replayTexture_; }

  // The 13 congratulation texts, shown in turn.
  static constexpr size_t kCongratulationTexts = 13;

  std::vector<std::string> Validate() const override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  Prefs* prefs() const;
  Routine PlayProgress();
  Routine ZoomOut();
  Routine WaitForReviewPopup();
  // A copy of the confetti template under parent; it bursts at once.
  void PlayConfetti(Node* parent);

  GameController* screen_ = nullptr;
  // The text shown last; the next one follows it.
  size_t congratulation_ = 0;
  bool replaying_ = false;
  TexturePtr replayTexture_;
};

}  // namespace tinto
