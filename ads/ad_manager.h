// Rewarded videos for power-ups. The player picks an offer; without a
// network the "not_reachable" popup explains why nothing happens. Otherwise
// the loading overlay covers the wait until the ad service has a video, the
// video starts, and the three power-ups are given at once (the reward does
// not wait for the end of the video). When the game comes back from the
// video (any pause or resume notice) the overlay goes and a popup confirms
// the reward with "x3"; an ordinary pause with no reward pending shows
// nothing.
//
// The screen configuration sets appKey (the ad service's key for this
// build) and binds the offers' watch buttons to ShowPowerUpVideo with the
// power-up's id (1 bombs, 2 wands, 3 zooms).
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace tinto {

class AdManager : public Component {
  TINTO_COMPONENT(AdManager)

  static constexpr int kVideoPrize = 3;
  std::string appKey = "tinto-house";
  // The power-up of the pending reward; 0 when none is pending.
  int Id = 0;
  bool isAdvertisingStart = false;
  bool isCanPlayAdvertising = false;

  void ShowPowerUpVideo(int id);
  // Confirms the pending reward with its popup and clears it.
  void ShowGetPopup();
  // The confirmation popup of a power-up id; empty for none.
  static const char* PopupId(int id);

 protected:
  void Start() override;
  void OnPause(bool paused) override;
  void FixedUpdate() override;

 private:
  Routine WaitForVideo(int id);
};

}  // namespace tinto
