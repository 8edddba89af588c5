// The save notice: once when saving starts failing, once when it works
// again, never for every failed save of a streak.
#include "popups/save_notice.h"

#include <gtest/gtest.h>

#include "platform/scene/node.h"
#include "platform/testing/test_host.h"
#include "platform/ui/text.h"
#include "popups/toast.h"

namespace tinto {
namespace {

TEST(SaveNotice, AStreakOfFailuresShowsOneNoticeAndRecoveryAnother) {
  TestHost t;
  Node* panel = t.root()->CreateChild("toast");
  Toast* toast = panel->AddComponent<Toast>();
  toast->label = panel->CreateChild("message")->AddComponent<Text>();
  panel->SetActive(false);
  SaveNotice* notice = panel->AddComponent<SaveNotice>();
  notice->toast = toast;
  t.Frames(1);

  notice->Report(true);
  EXPECT_FALSE(panel->activeSelf()) << "a save that works is no news";

  notice->Report(false);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(toast->label->text, notice->failedText);
  t.Step(toast->showSeconds + 0.1);
  EXPECT_FALSE(panel->activeSelf()) << "the notice stays up for good";

  // The autosave fails again and again: the player was told once.
  for (int i = 0; i < 5; ++i) notice->Report(false);
  EXPECT_FALSE(panel->activeSelf());

  notice->Report(true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(toast->label->text, notice->workingAgainText);
  t.Step(toast->showSeconds + 0.1);
  notice->Report(true);
  EXPECT_FALSE(panel->activeSelf());

  // A new streak is told again.
  notice->Report(false);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(toast->label->text, notice->failedText);
}

}  // namespace
}  // namespace tinto
