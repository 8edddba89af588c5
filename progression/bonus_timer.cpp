// The daily bonus timer; see bonus_timer.h.
#include "progression/bonus_timer.h"

#include <cstdio>

#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "popups/toast.h"
#include "progression/prize_confetti.h"

namespace tinto {

// Offers a bonus whenever a stored local time is reached. Start restores that time or sets a first
// one, and FixedUpdate compares it with the clock at each tick. When it has passed and the popup
// is allowed, the due time moves on a day, the panel opens and the power-ups get the offer.
// Because the due time is a clock time and is saved, hours with the app closed count too. The
// control handlers only collect the offer or switch the panel between offer and countdown; they
// never move the due time.
LocalDateTime BonusTimer::Now() const {
  const Host* h = host();
  return h ? h->clock().LocalNow() : LocalDateTime{};
}

void BonusTimer::Start() {
  Prefs* prefs = host() ? host()->prefs : nullptr;
  const int saved = prefs ? prefs->GetInt(PrefKeys::checkTimerVIP) : 0;
  std::optional<LocalDateTime> due;
  if (saved != 0) {
    // A flag other than 0 can only have come from the store, so prefs is not null here.
    const std::string text = prefs->GetString(PrefKeys::timerForVIP);
    due = LocalDateTime::Parse(text);
    if (!due) Log::Debug("daily bonus: stored time '", text, "' unreadable; the bonus comes anew");
    // A bonus is never more than a day away: a time further ahead (a clock
    // that was set forward, an edited store) is not believed.
    const int64_t ahead = due ? due->ToEpochMilliseconds() - Now().ToEpochMilliseconds() : 0;
    // 25 hours ahead is 90,000,000 ms, over the limit of 86,400,000, and is dropped; exactly a day
    // is kept. A time already past gives a negative value and is kept, so the bonus is due at
    // once.
    if (ahead > int64_t(kBonusIntervalSeconds * 1000.0)) {
      Log::Debug("daily bonus: stored time '", text, "' is further ahead than a day; the bonus comes anew");
      due.reset();
    }
  }
  timerEnd = due ? *due : Now().PlusSeconds(timer);
  checkSaveTimer = saved;
  if (!refs.gameController) Log::Debug("BonusTimer: no gameController set; the bonus cannot be given");
}

void BonusTimer::ShowTimeLeft(int64_t leftMs) {
  const int64_t seconds = leftMs > 0 ? leftMs / 1000 : 0;
  // The initial -1 matches no clamped value, so the first call always writes the texts. After that
  // they change once a second, not at each tick: 3,725,400 ms gives 3,725 seconds and "01:02:05".
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  // Days are dropped: a bonus is never more than a day away.
  std::snprintf(timeLeft_, sizeof timeLeft_, "%02d:%02d:%02d", int(seconds / 3600 % 24),
                int(seconds / 60 % 60), int(seconds % 60));
  if (refs.timerText) refs.timerText->text = timeLeft_;
  if (refs.buyBonusPopupTimer) {
    std::string wait = "Or wait ";
    wait += timeLeft_;
    wait += " for Daily Bonus";
    refs.buyBonusPopupTimer->text = std::move(wait);
  }
}

void BonusTimer::FixedUpdate() {
  const LocalDateTime now = Now();
  const int64_t left = timerEnd.ToEpochMilliseconds() - now.ToEpochMilliseconds();
  GameController* gc = refs.gameController;
  // While the popup is not allowed, timerEnd stays in the past, so the test repeats at each tick
  // and the countdown reads 00:00:00.
  if (left <= 0 && gc && gc->powerUps().DailyBonusPopupAllowed()) {
    // Counted from now, not from the old due time, so three missed days bring one bonus, not
    // three.
    timerEnd = now.PlusSeconds(kBonusIntervalSeconds);
    for (Node* shown : {refs.bonusPanel, refs.okButton, refs.CloseButton, refs.NewText, refs.offerDecoration}) {
      if (shown) shown->SetActive(true);
    }
    if (refs.timerText) refs.timerText->node()->SetActive(false);
    if (refs.OldText) refs.OldText->SetActive(false);
    if (const PrizeConfetti* confetti = PrizeConfetti::Instance(world())) {
      confetti->Burst(refs.confettiParent);
    }
    gc->powerUps().OfferDailyBonus();
    ShowTimeLeft(timerEnd.ToEpochMilliseconds() - now.ToEpochMilliseconds());
  } else {
    ShowTimeLeft(left);
  }
  SaveTimer();
}

void BonusTimer::SaveTimer() {
  Prefs* prefs = host() ? host()->prefs : nullptr;
  if (prefs) {
    const int64_t due = timerEnd.ToEpochMilliseconds();
    // On a first start the flag is written as 0 along with the date and as 1 at the next tick, so
    // a stored 1 means the date was written before it.
    if (savedCheck_ != checkSaveTimer) prefs->SetInt(PrefKeys::checkTimerVIP, checkSaveTimer);
    if (due != savedTimerEndMs_) prefs->SetString(PrefKeys::timerForVIP, timerEnd.ToIsoString());
    savedCheck_ = checkSaveTimer;
    savedTimerEndMs_ = due;
  }
  checkSaveTimer = 1;
}

void BonusTimer::CollectBonus() {
  GameController* gc = refs.gameController;
  if (!gc || gc->powerUps().DailyBonusGiven()) return;
  gc->powerUps().GiveDailyBonus();
  if (Toast* toast = Toast::Instance(world())) toast->Show(kCollectedText);
}

void BonusTimer::Later() {
  GameController* gc = refs.gameController;
  // Read before the panel closes; the toast appears only if a bonus is still to be collected.
  const bool waiting = gc && !gc->powerUps().DailyBonusGiven();
  GetButton();
  if (refs.bonusPanel) refs.bonusPanel->SetActive(false);
  if (!waiting) return;
  if (Toast* toast = Toast::Instance(world())) toast->Show(kWaitsText);
}

void BonusTimer::OpenBonusPanel() {
  if (refs.bonusPanel) refs.bonusPanel->SetActive(true);
  GameController* gc = refs.gameController;
  // Shows the same parts as a bonus coming due, but leaves timerEnd alone and bursts no confetti.
  // Without a controller the countdown shows.
  if (gc && !gc->powerUps().DailyBonusGiven()) {
    for (Node* shown : {refs.okButton, refs.CloseButton, refs.NewText, refs.offerDecoration}) {
      if (shown) shown->SetActive(true);
    }
    if (refs.timerText) refs.timerText->node()->SetActive(false);
    if (refs.OldText) refs.OldText->SetActive(false);
  } else {
    GetButton();
  }
}

void BonusTimer::GetButton() {
  for (Node* hidden : {refs.okButton, refs.CloseButton, refs.NewText, refs.offerDecoration}) {
    if (hidden) hidden->SetActive(false);
  }
  if (refs.timerText) refs.timerText->node()->SetActive(true);
  if (refs.OldText) refs.OldText->SetActive(true);
}

}  // namespace tinto
