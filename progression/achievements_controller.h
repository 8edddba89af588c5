// Achievements: every finished picture raises the counter of all pictures
// ("IMAGES") and the counter of its category; each counter has five
// thresholds (10, 25, 50, 75, 100), and reaching one unlocks a prize of
// bombs, search zooms or magic wands that the player collects by tapping its
// row in the profile's achievements list. One more row stands for the
// tutorial. Two badges (the profile tab and the achievements button) show
// that a prize is waiting.
//
// All of it lives in the preferences store, one integer per counter and one
// per achievement, under the keys the game has always used: an achievement's
// state is 0 (open), 2 (reached, prize waiting) or 1 (collected), and a
// reached or collected achievement never goes back, even when a restarted
// picture lowers its counter again.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/scene/singleton_component.h"

namespace tinto {

class GameController;
class PictureInformation;
class Prefs;
class Text;

// What one of the 71 rows of the list stands for.
struct AchievementRow {
  int idAchievement = 0;   // 14 * tier + category, or 888 for the tutorial
  int idCategory = 0;      // the category's row index, 888 for the tutorial
  int border = 0;          // the threshold
  int bonusNumber = 0;     // 1 bombs, 2 search zooms, 3 magic wands
  int bonus = 0;           // how many
  std::string nameAchievements;  // "COLOR 10 FOOD"
  std::string priceText;         // "Win 2 Magic Winds"
  std::string borderText;        // "/10"
  const char* counterKey = nullptr;  // the counter it is measured by (none for the tutorial)
};

class AchievementsController : public SingletonComponent<AchievementsController> {
 public:
  static constexpr int kCategories = 14;
  static constexpr int kTiers = 5;
  static constexpr int kTutorialAchievement = 888;
  // Thresholds and prize amounts per tier.
  static constexpr std::array<int, kTiers> kThresholds{10, 25, 50, 75, 100};
  static constexpr std::array<int, kTiers> kPrizes{2, 3, 4, 5, 6};

  // The counter key a picture's achievement group (achievementIds) counts
  // toward besides "IMAGES"; null for a group without one.
  static const char* CounterKeyFor(int achievementIds);
  // Prize type of a category row: 1 bombs, 2 search zooms, 3 magic wands.
  static int PrizeTypeOf(int category);
  // Row j of the list (0..69, tier by tier), with the given thresholds and
  // amounts (the list's own tuning).
  static AchievementRow CategoryRow(int j, const std::array<int, kTiers>& thresholds = kThresholds,
                                    const std::array<int, kTiers>& bonuses = kPrizes);
  static AchievementRow TutorialRow();

  // ---- set by the screen configuration

  // The three prize popups and their amount texts: bombs, zooms, wands.
  Node* bombPrizePopup = nullptr;
  Text* bombPrizeAmount = nullptr;
  Node* zoomPrizePopup = nullptr;
  Text* zoomPrizeAmount = nullptr;
  Node* wandPrizePopup = nullptr;
  Text* wandPrizeAmount = nullptr;
  // The two badges.
  Node* notificationOnProfile = nullptr;
  Node* notificationOnAchievementsButton = nullptr;
  // Holds the text with the number of reached achievements.
  Node* countAchievementsIn = nullptr;
  // The screens that hold the list: activated before the rows are rebuilt,
  // so the new rows start at once.
  Node* menuScreen = nullptr;
  Node* profileScreen = nullptr;
  GameController* gameController = nullptr;
  // Rebuilds the achievements list (the menus' UpdateAchievementsItemList).
  std::function<void()> UpdateAchievementsItemList;
  // Starts the tutorial again on the categories screen (the tutorial's
  // StartTutorial, then ChangeScreenTutorial).
  std::function<void()> startTutorial;

  bool notificationPending = false;
  int countAchievements = 0;

  // Creates the 14 counters and the states "0" ... "99" with 0 where absent.
  void CreateCounters();
  // Shows both badges while any achievement waits for its prize.
  void CheckNotification();
  void OnNotification();
  void OffNotification();
  // Counts the reached and collected achievements into the count text.
  void CountAchievements();
  // A picture (the open one) was finished.
  void SetAchievementIds();
  // The open picture is about to be restarted: a finished one stops counting.
  void restartPicture();
  // A picture is about to be started over or deleted: when it is finished
  // and counted, it comes off the count of all pictures and its category's.
  void StopCountingPicture(PictureInformation& picture);
  // The open picture was finished but must not count (the tutorial's):
  // it comes off the counts and is remembered as not counted.
  void LeaveActivePictureUncounted();
  // Gives a prize of type numPopup (1 bombs, 2 zooms, 3 wands) and shows its popup.
  void getPrize(int numPopup, int bonus);
  // Gives the last collected prize once more (after a rewarded video).
  void GivePrizeX2();
  // The last collected prize in words ("2 bombs", "3 search zooms",
  // "4 magic wands"); empty when there is none.
  std::string LastPrizeText() const;

  // State of an achievement (0 open, 2 waiting, 1 collected).
  int State(int idAchievement) const;
  void SetState(int idAchievement, int state);
  int Counter(const char* key) const;

 protected:
  void Start() override;

 private:
  Prefs* prefs() const;
  void AddToCounter(const char* key, int amount);
  // Marks every category achievement whose counter has reached its
  // threshold, so the badges are right even before the list's rows start.
  void ReachAchievements();
  void RefreshList();
};

}  // namespace tinto
