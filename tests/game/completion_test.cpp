// Finishing a picture: counted once however it is tapped or held, the
// review prompt on the 1st, 5th and 12th picture, the tutorial and secret
// rules, the congratulation cycle, the replay's pace and its end when its
// texture goes, the level-complete popup, reopening a finished picture, and
// the confetti.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rand_text.h"
#include "tests/game/power_ups_fixture.h"

namespace tinto {
namespace {

using testing_support::ColoringScreen;
using testing_support::GridPicture;
using testing_support::PaletteColor;
using testing_support::Solid;

// Ids run p0, p1 and so on, and every picture is two cells wide and one high, so two taps finish
// one. The tests open pictures by these ids.
std::vector<GridPicture> Pictures(int count) {
  std::vector<GridPicture> pictures;
  for (int i = 0; i < count; ++i) pictures.push_back(Solid("p" + std::to_string(i), 2, 1));
  return pictures;
}

// Colors both cells of the open 2 x 1 picture with taps.
void FinishByTaps(ColoringScreen& s) {
  s.TapCell(0, 0);
  s.TapCell(1, 0);
}

// Inactive nodes are searched too (the true argument), because the popup is still closed right
// after the finish, when its burst is already expected under it.
int ConfettiBursts(ColoringScreen& s) {
  return int(
      s.completion->refs.levelCompletePopup->GetComponentsInChildren<Confetti>(true).size());
}

TEST(Completion, FinishedPictureCountsOnceHoweverOftenItIsTappedOrHeld) {
  ColoringScreen s(Pictures(2));
  int counted = 0;
  // The lambda replaces the achievement hook, so counted rises once per call and can be compared
  // with the picture count after the repeated taps.
  s.completion->refs.SetAchievementIds = [&counted] { ++counted; };
  PictureInformation& picture = s.Open("p0");
  s.TapCell(0, 0);
  EXPECT_FALSE(s.gc->levelCompleted());
  EXPECT_EQ(s.gc->State().countDonePictures, 0);
  s.TapCell(1, 0);
  ASSERT_TRUE(s.gc->levelCompleted());
  EXPECT_TRUE(picture.Completed());
  EXPECT_EQ(s.gc->State().countDonePictures, 1);
  EXPECT_EQ(ConfettiBursts(s), 1);
  EXPECT_TRUE(s.gc->screenReferences().completed->activeSelf());
  EXPECT_FALSE(s.gc->screenReferences().progress->activeSelf());
  EXPECT_EQ(s.Played().back(), "well_done");

  // The taps go to cells 0, 1, 0, 1. With the long press and FinishOpenPicture after them, a
  // finished picture meets three more ways of being colored, and none may raise the count, the
  // stored preference or the bursts.
  for (int i = 0; i < 4; ++i) s.TapCell(i % 2, 0);
  s.t.LongPress(s.CellCenter(0, 0), 2.0);  // a resting finger drags over it
  FinishOpenPicture(*s.gc);
  EXPECT_EQ(s.gc->State().countDonePictures, 1);
  EXPECT_EQ(s.t.prefs().GetInt(PrefKeys::CountDonePictures), 1);
  EXPECT_EQ(ConfettiBursts(s), 1);
  EXPECT_EQ(s.completion->refs.RandomText->text, "Perfect!");  // one congratulation
  EXPECT_EQ(counted, 1);  // and one count for the achievements

  // Starting it over tells the achievements while it still reads finished.
  float progressWhenTold = -1.0f;
  // The progress is read inside the callback because the order matters: the hook must run before
  // RestartPicture clears the cells. It sees 1, while the same picture reads 0 once the call
  // returns. The starting value of -1 makes the check fail if the hook is not called at all.
  s.gc->progressionReferences().stopCountingPicture = [&](PictureInformation& told) {
    progressWhenTold = told.ProgressPercentage();
  };
  s.gc->RestartPicture();
  EXPECT_FLOAT_EQ(progressWhenTold, 1.0f);
  EXPECT_FLOAT_EQ(picture.ProgressPercentage(), 0.0f);
}

TEST(Completion, ReviewPromptComesOnTheFirstFifthAndTwelfthPictureOnly) {
  const struct {
    // Pictures already counted when the case starts, so the one finished here is number
    // finishedBefore + 1: 0, 4 and 11 give the 1st, 5th and 12th, and the other values give
    // numbers that must stay quiet, such as the 2nd, 4th and 13th.
    int finishedBefore;
    bool asks;
  } cases[] = {{0, true}, {1, false}, {3, false}, {4, true}, {10, false}, {11, true}, {12, false}, {20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finishedBefore);
    ColoringScreen s(Pictures(1), c.finishedBefore);
    s.Open("p0");
    FinishByTaps(s);
    EXPECT_EQ(s.t.prefs().GetInt(PrefKeys::CountDonePictures), c.finishedBefore + 1);
    // Brackets the delay of the prompt: nothing at 4.5 seconds after the finish, and the dialog,
    // if one is due, by 5.1.
    s.t.Step(4.5);
    EXPECT_TRUE(s.fakes.dialog.shown.empty());
    s.t.Step(0.6);
    ASSERT_EQ(s.fakes.dialog.shown.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      const auto& shown = s.fakes.dialog.shown[0];
      EXPECT_EQ(shown.title, "Do you like Tinto?");
      EXPECT_EQ(shown.message, "Give it 5 stars!");
      EXPECT_EQ(shown.buttons, (std::array<std::string, 3>{"I like it!", "Later", "No, thanks"}));
    }
  }
}

TEST(Completion, NoThanksSilencesTheReviewPromptForGoodButLaterDoesNot) {
  // The answers are button indices: 1 is "Later" and 2 is "No, thanks".
  for (const int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    ColoringScreen s(Pictures(5));
    // Five finishes reach the second picture that prompts. After "Later" the dialog appears for
    // the 1st and the 5th, two in all; after "No, thanks" only the first is shown.
    for (int i = 0; i < 5; ++i) {
      s.Open("p" + std::to_string(i));
      FinishByTaps(s);
      // Long enough for both the popup and the review dialog to appear, so the popup can be closed
      // before the next picture opens.
      s.t.Step(5.1);
      s.levelComplete->on_close_or_No_click();
      if (i == 0) {
        ASSERT_TRUE(s.fakes.dialog.Choose(answer));
      }
    }
    EXPECT_EQ(s.gc->State().countDonePictures, 5);
    EXPECT_EQ(s.fakes.dialog.shown.size(), answer == 2 ? 1u : 2u);
    EXPECT_EQ(s.t.prefs().GetInt(PrefKeys::PlayerWantReview), answer == 2 ? 2 : 0);
  }
}

TEST(Completion, ILikeItOpensTheStorePageFromTheSetting) {
  ColoringScreen s(Pictures(1));
  s.completion->storePageUrl = "https://store.test/tinto";
  s.Open("p0");
  FinishByTaps(s);
  s.t.Step(5.1);
  ASSERT_TRUE(s.fakes.dialog.Choose(0));
  EXPECT_EQ(s.fakes.storePage.openedUrls, std::vector<std::string>{"https://store.test/tinto"});
}

TEST(Completion, PictureFinishedDuringTheTutorialIsNotCounted) {
  ColoringScreen s(Pictures(1));
  s.t.prefs().SetInt(PrefKeys::StartTutorial, 2);
  s.Open("p0");
  FinishByTaps(s);
  EXPECT_TRUE(s.gc->levelCompleted());
  EXPECT_EQ(s.gc->State().countDonePictures, 0);
  // Checking for the key is stricter than comparing with 0: the finish must not write the
  // preference at all. A first picture would otherwise prompt, which is why the dialog is checked
  // after the full delay.
  EXPECT_FALSE(s.t.prefs().HasKey(PrefKeys::CountDonePictures));
  s.t.Step(5.1);
  EXPECT_TRUE(s.fakes.dialog.shown.empty());
}

TEST(Completion, FinishedSecretPictureIsNoLongerSecret) {
  ColoringScreen s(Pictures(2));
  PictureInformation& picture = s.Picture("p0");
  picture.isSecret = true;
  s.Open("p0");
  // The badge is switched on by hand so that its being off afterwards is the work of the finish.
  s.completion->refs.wellDoneSecretBadge->SetActive(true);
  FinishByTaps(s);
  EXPECT_FALSE(picture.isSecret);
  EXPECT_FALSE(s.completion->refs.wellDoneSecretBadge->activeSelf());
  // Opening another picture in between makes p0 go through a real reopening, which must find the
  // secret flag cleared.
  s.Open("p1");
  s.Open("p0");
  EXPECT_FALSE(s.gc->SecretOpen());
  EXPECT_FALSE(s.completion->refs.wellDoneSecretBadge->activeSelf());
}

TEST(Completion, CongratulationsCycleThroughAllThirteenStartingAtPerfect) {
  ColoringScreen s(Pictures(1));
  s.Open("p0");
  FinishByTaps(s);
  // The finish itself shows the first text. Thirteen more calls make fourteen entries, the last of
  // them back at "Perfect!", which proves the length of the cycle.
  std::vector<std::string> shown{s.completion->refs.RandomText->text};
  for (int i = 0; i < 13; ++i) {
    s.completion->SetInformationToWellDone();
    shown.push_back(s.completion->refs.RandomText->text);
  }
  const std::vector<std::string> expected{
      "Perfect!", "Fabulous!",  "Wow!",       "Don\u2019t stop!", "Success!",
      "Good!",    "So cool!",   "So talented!", "Incredible!",     "Good work!",
      "Excellent!", "You did it!", "Amazing!",  "Perfect!"};
  EXPECT_EQ(shown, expected);
}

// Pixels of the replay texture that show their cell's finished color.
int ReplayedCells(ColoringScreen& s) {
  // Only row 0 is read, so the count is meant for pictures one cell high in palette color 0. Each
  // matching pixel adds 1 through the bool.
  const Texture& texture = *s.completion->replayTexture();
  int n = 0;
  for (int x = 0; x < texture.width(); ++x) n += texture.GetPixel(x, 0) == PaletteColor(0);
  return n;
}

TEST(Completion, ReplayWaitsLongerBelowTwoHundredRecordsAndPaintsOnePerFrameAtMost) {
  // The two lengths sit on either side of the threshold: 199 records get the longer wait, 200 the
  // shorter.
  for (const int records : {199, 200}) {
    SCOPED_TRACE(records);
    ColoringScreen s({Solid("row", records, 1)});
    s.Open("row");
    FinishOpenPicture(*s.gc);
    ASSERT_TRUE(s.completion->replaying());
    ASSERT_EQ(s.completion->refs.ImageWellDone->texture, s.completion->replayTexture());
    EXPECT_EQ(ReplayedCells(s), 1);  // the first record at once
    // Frames of 6 ms: a 10 ms wait takes two of them, a 1 ms wait one.
    s.t.Frame(0.006);
    // With 200 records six waits of 1 ms would fit in this frame, yet just one cell is added. With
    // 199 the 10 ms wait is not over until the second frame, at 12 ms.
    EXPECT_EQ(ReplayedCells(s), records == 200 ? 2 : 1);
    s.t.Frame(0.006);
    EXPECT_EQ(ReplayedCells(s), records == 200 ? 3 : 2);
    // The frame limit keeps a stalled replay from looping forever. Two frames per record is the
    // slower pace, so 199 records have up to 398 frames to finish.
    for (int i = 0; i < 2 * records && s.completion->replaying(); ++i) s.t.Frame(0.006);
    EXPECT_FALSE(s.completion->replaying());
    EXPECT_EQ(ReplayedCells(s), records);
  }
}

TEST(Completion, ReplayReplaysTheRecordOrderOfThePowerUps) {
  ColoringScreen s({Solid("p", 3, 1)});
  s.Open("p");
  s.gc->powerUps().Press(PowerUp::Wand);
  // This single tap colors all three cells through the wand pressed before it, so the record order
  // comes from the power-up and not from the order of taps.
  s.TapCell(2, 0);
  ASSERT_TRUE(s.gc->levelCompleted());
  const Texture& texture = *s.completion->replayTexture();
  // The wand went from the tapped cell to the left.
  EXPECT_EQ(texture.GetPixel(2, 0), PaletteColor(0));
  EXPECT_NE(texture.GetPixel(1, 0), PaletteColor(0));
  // One frame of 11 ms outlasts the 10 ms wait of a short picture, so exactly the next record is
  // painted and cell 0 is still to come.
  s.t.Frame(0.011);
  EXPECT_EQ(texture.GetPixel(1, 0), PaletteColor(0));
  EXPECT_NE(texture.GetPixel(0, 0), PaletteColor(0));
}

TEST(Completion, ReplayEndsWhenAnotherPictureReleasesItsTexture) {
  // At one record per frame at most, 300 records keep the replay running well past the three
  // frames before the switch.
  ColoringScreen s({Solid("long", 300, 1), Solid("other", 300, 1)});
  s.Open("long");
  FinishOpenPicture(*s.gc);
  s.t.Frames(3);
  // Holding the pointer keeps the texture object alive after the game lets go of it, so
  // destroyed() can still be asked.
  const TexturePtr replayed = s.completion->replayTexture();
  ASSERT_TRUE(s.completion->replaying());
  s.gc->StartLevel(s.Picture("other"));
  EXPECT_TRUE(replayed->destroyed());
  s.t.Frames(2);
  EXPECT_FALSE(s.completion->replaying());
  // Both cells have the same palette color, so their grays must match. A replay that went on
  // painting into the new picture could make them differ.
  EXPECT_EQ(s.gc->GrayscaleTexture()->GetPixel(0, 0), s.gc->GrayscaleTexture()->GetPixel(1, 0));
  EXPECT_FALSE(s.completion->refs.wellDone->activeSelf());
}

TEST(Completion, LevelCompletePopupOpensASecondAfterTheZoomOut) {
  ColoringScreen s(Pictures(1));
  s.Open("p0");
  FinishByTaps(s);
  EXPECT_FALSE(s.levelComplete->node()->activeSelf());
  // The popup is still closed at 0.9 seconds and open at 1.1, which brackets the one-second delay.
  s.t.Step(0.9);
  EXPECT_FALSE(s.levelComplete->node()->activeSelf());
  s.t.Step(0.2);
  EXPECT_TRUE(s.levelComplete->isShowing);
  EXPECT_TRUE(s.levelComplete->node()->activeSelf());
  // The popup's picture is the finished one.
  ASSERT_TRUE(s.levelComplete->completedImage->texture);
  EXPECT_EQ(s.levelComplete->completedImage->texture->GetPixel(1, 0), PaletteColor(0));
  EXPECT_FLOAT_EQ(s.area->CurrentZoom(), s.area->MinZoom());
}

TEST(Completion, ReopeningAFinishedPictureShowsItsViewAndReplayWithoutCounting) {
  ColoringScreen s(Pictures(2));
  s.Open("p0");
  FinishByTaps(s);
  // Two seconds is past the popup but short of the review prompt, so the prompt of the first
  // finish is still pending while the pictures are switched. It must arrive once, and the
  // reopening must not add another.
  s.t.Step(2.0);
  s.levelComplete->on_close_or_No_click();
  s.Open("p1");
  EXPECT_FALSE(s.completion->refs.wellDone->activeSelf());
  EXPECT_FALSE(s.gc->levelCompleted());

  s.Open("p0");
  EXPECT_TRUE(s.completion->refs.wellDone->activeSelf());
  EXPECT_TRUE(s.gc->levelCompleted());
  EXPECT_EQ(s.completion->refs.ImageWellDone->texture, s.completion->replayTexture());
  // The text is the second of the cycle: showing the view again moves the congratulation on,
  // although nothing is counted.
  EXPECT_EQ(s.completion->refs.RandomText->text, "Fabulous!");
  FinishByTaps(s);
  s.t.Step(5.1);
  EXPECT_EQ(s.gc->State().countDonePictures, 1);
  EXPECT_EQ(s.fakes.dialog.shown.size(), 1u);  // from the first finish only
  EXPECT_EQ(ConfettiBursts(s), 0);  // the first burst is over, no new one
}

TEST(Completion, ConfettiBurstsUnderItsPopupAndIsGoneAfterwards) {
  ColoringScreen s(Pictures(1));
  Node* prizePopup = s.t.root()->CreateChild("bomb_popup");
  Node* burstTemplate = s.completion->refs.confettiTemplate;
  Confetti::BurstUnder(burstTemplate, prizePopup);
  Confetti::BurstUnder(burstTemplate, nullptr);  // no popup: nothing happens
  s.t.Frames(2);
  auto* burst = prizePopup->GetComponentInChildren<Confetti>();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->pieces(), 12u);
  // The template itself holds no pieces; the burst is a separate object under the popup.
  EXPECT_TRUE(s.completion->refs.confettiTemplate->GetComponent<Confetti>()->pieces() == 0);
  // The duration is read before the step runs, while the burst still exists; afterwards the
  // pointer must not be used.
  s.t.Step(double(burst->durationSeconds) + 0.1);
  EXPECT_EQ(prizePopup->GetComponentInChildren<Confetti>(), nullptr);
}

TEST(Completion, ConfettiUnderAClosedPopupBurstsWhenItOpensAndGoesWhenItCloses) {
  ColoringScreen s(Pictures(1));
  Node* closed = s.t.root()->CreateChild("closed_popup");
  closed->SetActive(false);
  Confetti::BurstUnder(s.completion->refs.confettiTemplate, closed);
  s.t.Frames(2);
  // A plain search would skip the closed popup's children, so inactive ones are included here and
  // in the last check. There a null result means the burst is really gone and not merely hidden.
  Confetti* waiting = closed->GetComponentInChildren<Confetti>(true);
  ASSERT_NE(waiting, nullptr);
  // Two frames have passed and there are still no pieces: the burst waits for its popup to open
  // and does not play out unseen.
  EXPECT_EQ(waiting->pieces(), 0u);
  closed->SetActive(true);
  s.t.Frames(2);
  EXPECT_EQ(waiting->pieces(), 12u);
  closed->SetActive(false);
  s.t.Frames(1);
  EXPECT_EQ(closed->GetComponentInChildren<Confetti>(true), nullptr);
}

TEST(Completion, RandTextStartsAtWellDoneAndCyclesSix) {
  TestHost t;
  Node* node = t.root()->CreateChild("cheer");
  auto* cheer = node->AddComponent<RandText>();
  // The label must be set before the first frame, which is when the opening text is written into
  // it.
  cheer->RandomText = node->AddComponent<Text>();
  t.Frames(1);
  std::vector<std::string> shown{cheer->RandomText->text};
  // Six calls after the opening text make seven entries, so the last one shows the wrap back to
  // "WELL DONE!".
  for (int i = 0; i < 6; ++i) {
    cheer->GetText();
    shown.push_back(cheer->RandomText->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"WELL DONE!", "YOU ROCK!", "YOU ROLE!", "GOOD FOR YOU!",
                                             "KEEP IT UP!", "WE PROUD OF YOU!", "WELL DONE!"}));
}

}  // namespace
}  // namespace tinto
