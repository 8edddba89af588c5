// The daily feed's sticky parts. DailyController shows the small timer panel
// at the top of the screen once the feed's own timer panel has scrolled up
// to it. StickyMonthPanel names the month whose tiles are scrolled behind
// the panel at the top of the feed, with how many of its pictures are
// finished ("12/31", green once all are).
#pragma once

#include <vector>

#include "platform/core/color.h"
#include "platform/scene/component.h"
#include "progression/daily_calendar.h"

namespace tinto {

class Text;

class DailyController : public Component {
  TINTO_COMPONENT(DailyController)

 public:
  // The feed's timer panel (scrolls with the feed) and the upper one (fixed).
  Node* timerPanel = nullptr;
  Node* upTimerPanel = nullptr;

  void RemapReferences(const CloneMap& map) override {
    map.Remap(timerPanel);
    map.Remap(upTimerPanel);
  }

 protected:
  void FixedUpdate() override;
};

class StickyMonthPanel {
 public:
  static constexpr Color kCompleteColor = Color::RGBA8(89, 201, 14, 128);
  static constexpr Color kCountColor = Color::RGBA8(178, 183, 221, 128);

  // The panel's texts: the month's name and its count, and the count shown
  // beside the current month in the feed's header row.
  Text* dailyUpPanelMonthUp = nullptr;
  Text* counterDonePicturesUp = nullptr;
  Text* counterDonePictures = nullptr;

  // The feed's months, newest first (see GroupDailyMonths); shows the newest.
  void SetMonths(const std::vector<DailyMonth>& months);
  // panelY: the panel's vertical world position; tileY[k] and tileHeight[k]:
  // the position and height of the tile that opens month k. The month shown
  // is the oldest whose opening tile has scrolled up behind the panel (its
  // top half at or above the panel's line), else the newest. Writes the
  // texts only when the month changes, so a tick costs no allocation.
  void Tick(float panelY, const float* tileY, const float* tileHeight, size_t count);
  // Which month shows (index into the months), -1 before SetMonths.
  int shownMonth() const { return shown_; }

 private:
  void Show(int month);

  std::vector<DailyMonth> months_;
  int shown_ = -1;
};

}  // namespace tinto
