// The daily bonus: once a day a popup offers ten bombs, ten search zooms and
// ten magic wands. The first one is due `timer` seconds after the very first
// start; each later one 24 hours after the previous popup opened (not after
// it was collected). Between bonuses the countdown shows the time left.
//
// When the next bonus is due is kept in the preferences store as local time
// in one fixed spelling (ISO 8601, "2027-01-31T18:05:00"), so changing the
// device's language never makes it unreadable; a stored value that still
// cannot be read counts as none, and the bonus comes `timer` seconds later.
// A bonus that comes due while the popup may not open waits until it may.
#pragma once

#include "platform/core/clock.h"
#include "platform/scene/component.h"

namespace tinto {

class Text;
class GameController;

class BonusTimer : public Component {
  TINTO_COMPONENT(BonusTimer)

 public:
  // Seconds from the first start to the first bonus.
  float timer = 300.0f;
  // Hours between two bonuses.
  static constexpr double kBonusIntervalSeconds = 86'400.0;

  // The screen configuration hands these over; the popup's parts are shown
  // and hidden as the bonus comes due and is collected.
  struct References {
    GameController* gameController = nullptr;
    Text* timerText = nullptr;            // "hh:mm:ss" to the next bonus
    Text* buyBonusPopupTimer = nullptr;   // "Or wait hh:mm:ss for Daily Bonus"
    Node* bonusPanel = nullptr;           // the popup
    Node* offerDecoration = nullptr;             // the offer's decoration
    Node* NewText = nullptr;              // "your bonus is here" text
    Node* OldText = nullptr;              // "come back later" text
    Node* okButton = nullptr;             // collects
    Node* CloseButton = nullptr;          // closes without collecting
    Node* confettiParent = nullptr;       // where the confetti bursts
  };
  References refs;

  // When the next bonus is due, and 1 once it has been saved.
  LocalDateTime timerEnd;
  int checkSaveTimer = 0;

  // Bound to the popup's collect control: gives the bonus on offer, once,
  // and says what it added.
  void CollectBonus();
  // Bound to the popup's later and close controls: the popup closes; a
  // bonus not collected yet waits, and the player is told where.
  void Later();
  static constexpr const char* kCollectedText =
      "Added to your power-ups: 10 bombs, 10 search zooms and 10 magic wands";
  static constexpr const char* kWaitsText =
      "Your bonus waits for you: tap the gift on the daily screen to collect it";
  // Bound to the popup's controls: back to the countdown.
  void GetButton();
  // Writes when the next bonus is due.
  void SaveTimer();
  // Bound to the gift control: opens the popup on the bonus waiting to be
  // collected, or on the countdown to the next one.
  void OpenBonusPanel();
  // The countdown text, "hh:mm:ss" (00:00:00 while a bonus waits).
  const char* timeLeftText() const { return timeLeft_; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  LocalDateTime Now() const;
  void ShowTimeLeft(int64_t leftMs);

  char timeLeft_[16] = "00:00:00";
  int64_t shownSeconds_ = -1;
  // The moment last written, so an unchanged timer costs no text per tick.
  int64_t savedTimerEndMs_ = -1;
  int savedCheck_ = -1;
};

}  // namespace tinto
