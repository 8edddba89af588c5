// A popup: a dialog panel laid over the current screen. Opening fades its
// backdrop in and grows its content from nothing; closing reverses both and
// deactivates the panel when the content has shrunk away. The closing
// callback, when one was given, runs at once on Hide (a callback that opens
// another popup sees this one still on screen) and only once.
//
// After a rewarded video the popup can close itself: while
// isAdvertisingStart is set, every fixed-rate tick counts
// timeAdvertisingStart down, and at zero the panel is simply switched off.
//
// The component sits on the popup panel's node; the screen configuration
// sets background (the backdrop) and uiContainer (the content's rect).
#pragma once

#include <any>
#include <functional>
#include <vector>

#include "platform/core/wiring_check.h"
#include "platform/scene/component.h"

namespace tinto {

class Image;
class Button;

using PopupData = std::vector<std::any>;

class Popup : public Component, public Wired {
  TINTO_COMPONENT(Popup)

  using PopupClosed = std::function<void(bool cancelled, const PopupData& outData)>;

  float backgroundAlpha = 1.0f;
  float animationDuration = 350.0f;  // milliseconds
  Image* background = nullptr;
  Node* uiContainer = nullptr;
  bool isShowing = false;
  PopupClosed callback;
  bool isAdvertisingStart = false;
  float timeAdvertisingStart = 5.0f;  // seconds

  Node* GetUiContainer() const { return uiContainer; }
  // Asked to show and still on screen: not closed, not switched off.
  bool IsOpen() const;

  void Show();
  void Show(const PopupData& inData, PopupClosed closed);
  virtual void Hide(bool cancelled);
  void Hide(bool cancelled, const PopupData& outData);
  // Offered when something needs the network: with a connection, waits for a
  // rewarded video to be ready and starts the self-closing timer; without
  // one, opens "not_reachable".
  virtual void HideNoPermissions(bool cancelled);
  // What a popup does with the data it was opened with; nothing here.
  virtual void OnShowing(const PopupData& inData);
  // Hides a button of the popup (bound in the layout).
  void deactivateButton(Button* btn);

  void RemapReferences(const CloneMap& map) override;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override { Validate(); }
  void FixedUpdate() override;
  void OnPause(bool paused) override;

 private:
  Routine WaitForRewardedVideo();
};

}  // namespace tinto
