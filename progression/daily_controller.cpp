// The daily feed's sticky panels; see daily_controller.h.
#include "progression/daily_controller.h"

#include "platform/scene/node.h"
#include "platform/ui/text.h"

namespace tinto {

// Keeps the panels at the top of the daily feed in step with scrolling, by comparing world
// positions each tick and touching the scene only on a change. StickyMonthPanel needs SetMonths
// first, and its Tick then picks the month to name.
void DailyController::FixedUpdate() {
  if (!timerPanel || !upTimerPanel) return;
  const bool scrolledUp = timerPanel->worldPosition().y >= upTimerPanel->worldPosition().y;
  if (upTimerPanel->activeSelf() != scrolledUp) upTimerPanel->SetActive(scrolledUp);
}

void StickyMonthPanel::SetMonths(const std::vector<DailyMonth>& months) {
  months_ = months;
  shown_ = -1;
  if (!months_.empty()) {
    Show(0);
    // Show does not write this text, so it keeps the newest month's count while the panel above
    // moves through older ones.
    if (counterDonePictures) counterDonePictures->text = MonthCountText(months_[0]);
  }
}

void StickyMonthPanel::Tick(float panelY, const float* tileY, const float* tileHeight,
                            size_t count) {
  if (months_.empty()) return;
  int month = 0;
  for (size_t k = 0; k < count && k < months_.size(); ++k) {
    // The last match wins, and months run newest first, so the oldest one qualifies. With the
    // panel at 100, heights of 40 and tiles at 300, 85 and -200, the limit is 80 and month 1
    // shows.
    if (panelY - tileHeight[k] * 0.5f <= tileY[k]) month = int(k);
  }
  if (month != shown_) Show(month);
}

void StickyMonthPanel::Show(int month) {
  shown_ = month;
  // The index must lie within months_; both callers make sure the list is not empty.
  const DailyMonth& m = months_[size_t(month)];
  if (dailyUpPanelMonthUp) dailyUpPanelMonthUp->text = MonthAbbreviation(m.month);
  if (counterDonePicturesUp) counterDonePicturesUp->text = MonthCountText(m);
  const Color color = m.Complete() ? kCompleteColor : kCountColor;
  if (counterDonePicturesUp) counterDonePicturesUp->color = color;
  if (counterDonePictures) counterDonePictures->color = color;
}

}  // namespace tinto
