// The completion view's share buttons. A finished picture first shows
// itself: the share buttons stay clear for 3 s, then fade in by 0.02 a tick,
// keeping their colors; the more-pictures button does the same after 4 s.
// The fade starts over each time the completion view appears, whichever way
// it came (a picture just finished, or opened again finished).
#pragma once

#include <vector>

namespace tinto {

class Graphic;
class Node;
class Text;

class ShareButtonsFade {
 public:
  static constexpr float kShareButtonsDelay = 3.0f;
  static constexpr float kMorePicturesDelay = 4.0f;
  static constexpr float kShareFadeStep = 0.02f;

  // Set by the screen configuration: the completion view, each share
  // button (every image and label inside it fades) and the more-pictures
  // button's image.
  void SetView(Node* completionView) { view_ = completionView; }
  void AddShareButton(Node* button);
  void SetMorePicturesButton(Graphic* image) { morePictures_ = image; }

  // Every fixed-rate tick.
  void Tick(float deltaTime);

 private:
  Node* view_ = nullptr;
  std::vector<Graphic*> images_;
  std::vector<Text*> texts_;
  Graphic* morePictures_ = nullptr;
  bool viewShown_ = false;
  float shownFor_ = 0.0f;
  float shareAlpha_ = 0.0f;
  float morePicturesAlpha_ = 0.0f;
};

}  // namespace tinto
