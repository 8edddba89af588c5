// The daily bonus: its first timer, the popup, collecting once, the next
// day's countdown, and what is kept in the store.
#include "progression/bonus_timer.h"

#include <gtest/gtest.h>

#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "platform/testing/test_host.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

// Runs a BonusTimer on a simulated clock. A test builds a BonusWorld, which fills the store before
// the timer exists and wires its references before the first frame. The test then moves the clock
// and reads the texts, the active flags and the stored due time. The clock starts at 17:59:50, so
// a first wait of five minutes ends at 18:04:50.
constexpr LocalDateTime kStart{2027, 1, 31, 17, 59, 50, 0, 0};

struct BonusWorld {
  TestHost t{double(kStart.ToEpochMilliseconds())};
  GameController* gc = nullptr;
  BonusTimer* bonus = nullptr;
  Node* panel = nullptr;
  Node* ok = nullptr;
  Node* oldText = nullptr;
  Text* timerText = nullptr;
  Text* waitText = nullptr;

  explicit BonusWorld(const std::function<void(Prefs&)>& before = {}) {
    gc = AddGameController(t);
    if (before) before(t.prefs());
    panel = t.root()->CreateChild("bonus panel");
    panel->SetActive(false);
    ok = panel->CreateChild("ok");
    oldText = panel->CreateChild("old text");
    timerText = panel->CreateChild("timer")->AddComponent<Text>();
    waitText = t.root()->CreateChild("wait")->AddComponent<Text>();
    bonus = t.root()->CreateChild("bonus timer")->AddComponent<BonusTimer>();
    bonus->refs = {gc, timerText, waitText, panel, panel->CreateChild("new popup"),
                   panel->CreateChild("new text"), oldText, ok, panel->CreateChild("close"), panel};
  }
  int Stock() const { return gc->State().bombCount + gc->State().wandCount + gc->State().zoomCount; }
};

TEST(BonusTimer, FirstBonusAfterFiveMinutesCollectedOnceThenADayToGo) {
  BonusWorld w;
  w.t.Frames(3);
  EXPECT_EQ(w.timerText->text, "00:04:59");
  EXPECT_EQ(w.waitText->text, "Or wait 00:04:59 for Daily Bonus");
  EXPECT_EQ(w.t.prefs().GetString(PrefKeys::timerForVIP), "2027-01-31T18:04:50");
  EXPECT_EQ(w.t.prefs().GetInt(PrefKeys::checkTimerVIP), 1);
  w.t.Step(295.0);
  EXPECT_FALSE(w.panel->activeSelf());
  w.t.Step(5.0);
  ASSERT_TRUE(w.panel->activeSelf());
  EXPECT_TRUE(w.ok->activeSelf());
  EXPECT_FALSE(w.oldText->activeSelf());
  EXPECT_FALSE(w.gc->powerUps().DailyBonusGiven());

  const int stock = w.Stock();
  w.bonus->CollectBonus();
  w.bonus->CollectBonus();
  w.bonus->GetButton();
  w.bonus->CollectBonus();
  EXPECT_EQ(w.Stock(), stock + 30);
  EXPECT_EQ(w.gc->State().bombCount, 13);
  EXPECT_FALSE(w.ok->activeSelf());
  EXPECT_TRUE(w.timerText->node()->activeSelf());
  EXPECT_TRUE(w.oldText->activeSelf());
  w.t.Step(1.5);
  EXPECT_EQ(w.timerText->text, "23:59:58");
  EXPECT_EQ(w.t.prefs().GetString(PrefKeys::timerForVIP), "2027-02-01T18:04:50");
  w.t.Step(3600.0);
  EXPECT_EQ(w.timerText->text, "22:59:58");

  // Opened again from the gift control: the countdown, nothing to collect.
  w.panel->SetActive(false);
  w.bonus->OpenBonusPanel();
  EXPECT_TRUE(w.panel->activeSelf());
  EXPECT_FALSE(w.ok->activeSelf());
  EXPECT_TRUE(w.timerText->node()->activeSelf());
}

TEST(BonusTimer, ABonusDueWhileThePopupMayNotOpenWaits) {
  BonusWorld w;
  w.gc->powerUps().AllowDailyBonusPopup(false);
  w.t.Step(400.0);
  EXPECT_FALSE(w.panel->activeSelf());
  EXPECT_EQ(w.timerText->text, "00:00:00");
  w.gc->powerUps().AllowDailyBonusPopup(true);
  w.t.Frames(2);
  EXPECT_TRUE(w.panel->activeSelf());
  // The next bonus is a day after the popup opened.
  EXPECT_EQ(w.t.prefs().GetString(PrefKeys::timerForVIP), "2027-02-01T18:06:30");
}

TEST(BonusTimer, StoredTimeIsKeptAndAnUnreadableOneCountsAsNone) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"2027-01-31T20:00:00", "02:00:09"},
      // Written by a device in another language: unreadable, so a new timer.
      {"31.01.2027 20:00:00", "00:04:59"},
      {"", "00:04:59"},
      // A day ahead is as far as a bonus can be; further is not believed
      // (the countdown drops the days, so it would read under a day).
      {"2027-02-01T17:59:50", "23:59:59"},
      {"2027-02-01T18:00:00", "00:04:59"},
      {"2027-12-31T20:00:00", "00:04:59"},
      {"9999-01-01T00:00:00", "00:04:59"},
  };
  for (const Case& c : cases) {
    BonusWorld w([&](Prefs& prefs) {
      prefs.SetInt(PrefKeys::checkTimerVIP, 1);
      prefs.SetString(PrefKeys::timerForVIP, c.stored);
    });
    w.t.Frames(2);
    EXPECT_EQ(w.timerText->text, c.shown) << c.stored;
    EXPECT_TRUE(LocalDateTime::Parse(w.t.prefs().GetString(PrefKeys::timerForVIP)));
  }
}

}  // namespace
}  // namespace tinto
