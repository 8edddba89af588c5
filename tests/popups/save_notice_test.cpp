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

// Where the saves are copied into a storage of their own after their files
// (a browser's database), a copy that finds the storage full is a failed
// save, whatever the file did; saves whose files work do not clear it, only
// the next copy that is written does.
TEST(SaveNotice, AFullStorageIsAFailedSaveUntilACopyIsWrittenAgain) {
  TestHost t;
  Node* panel = t.root()->CreateChild("toast");
  Toast* toast = panel->AddComponent<Toast>();
  toast->label = panel->CreateChild("message")->AddComponent<Text>();
  panel->SetActive(false);
  SaveNotice* notice = panel->AddComponent<SaveNotice>();
  notice->toast = toast;
  t.Frames(1);

  notice->Report(true);
  notice->ReportStorage(false, /*full=*/true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(toast->label->text, notice->diskFullText);
  EXPECT_TRUE(notice->failing());
  t.Step(toast->ReadingSeconds(toast->label->text) + 0.1);

  // The next autosaves' files are fine, but their copies are not made yet.
  for (int i = 0; i < 3; ++i) notice->Report(true);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(notice->failing());

  notice->ReportStorage(true, false);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(toast->label->text, notice->workingAgainText);
  EXPECT_FALSE(notice->failing());
  t.Step(toast->ReadingSeconds(toast->label->text) + 0.1);

  // A file that cannot be written still fails while the storage works.
  notice->Report(false, /*diskFull=*/true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(toast->label->text, notice->diskFullText);
  notice->ReportStorage(true, false);
  EXPECT_TRUE(notice->failing()) << "the file's own save has not worked yet";
}

}  // namespace
}  // namespace tinto
