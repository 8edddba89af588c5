// Achievement counters, states, badges and prizes; see achievements_controller.h.
#include "progression/achievements_controller.h"

#include <algorithm>
#include <limits>

#include "game/game_controller.h"
#include "model/picture_information.h"
#include "model/pref_keys.h"
#include "platform/core/log.h"
#include "platform/loop/host.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "progression/prize_confetti.h"

namespace tinto {
namespace {

// The word each category row names, in row order (matches the counter keys;
// the ice cream row says the category's whole name, its key stays "CREAM").
constexpr std::array<const char*, AchievementsController::kCategories> kNameWords{
    " IMAGES", " ANIMALS", " FOOD", " FASHION", " EMOJI", " LOVE", " UNICORN",
    " FLOWERS", " ICE CREAM", " PEOPLE", " SPORT", " CAT", " PUPPY", " GAME"};
// Indexed by category row, in the same order as kNameWords. The values are the prize codes that
// PrizeWord and getPrize switch on, so the two tables must be reordered together.
constexpr std::array<int, AchievementsController::kCategories> kPrizeTypes{1, 2, 3, 1, 2, 2, 2,
                                                                           2, 3, 1, 2, 3, 1, 1};
// The prize words name the power-ups as the game does everywhere else.
const char* PrizeWord(int prizeType) {
  switch (prizeType) {
    case 1: return " Bombs";
    case 2: return " Search Zooms";
    case 3: return " Magic Wands";
  }
  return "";
}

constexpr int kStateKeysCreated = 100;  // "0" ... "99"
constexpr int kStateKeysForBadges = 71;  // "0" ... "70"
constexpr int kStateKeysCounted = 101;  // "0" ... "100"

}  // namespace

// Group 2 maps to the first entry, FOOD, and group 14 to the last, GAME. The null for other groups
// can go straight into Counter or AddToCounter, which both accept it.
const char* AchievementsController::CounterKeyFor(int achievementIds) {
  // The achievement groups follow the catalog's order (FOOD first after
  // DAILY), not the rows' order.
  static constexpr std::array<const char*, 13> kByGroup{
      PrefKeys::FOOD,   PrefKeys::ANIMALS, PrefKeys::FASHION, PrefKeys::EMOJI, PrefKeys::LOVE,
      PrefKeys::UNICORN, PrefKeys::FLOWERS, PrefKeys::CREAM,  PrefKeys::PEOPLE, PrefKeys::SPORT,
      PrefKeys::CAT,    PrefKeys::PUPPY,   PrefKeys::GAME};
  if (achievementIds < 2 || achievementIds > 14) return nullptr;
  return kByGroup[size_t(achievementIds - 2)];
}

int AchievementsController::PrizeTypeOf(int category) {
  return category >= 0 && category < kCategories ? kPrizeTypes[size_t(category)] : 0;
}

// With the default tables, j = 16 gives tier 1 and category 2: threshold 25, three prizes of type
// 3, so "COLOR 25 FOOD" and "Win 3 Magic Wands".
AchievementRow AchievementsController::CategoryRow(int j, const std::array<int, kTiers>& thresholds,
                                                   const std::array<int, kTiers>& bonuses) {
  // Only the tier is clamped, to keep it inside the two arrays; the category is used as an index
  // as it comes, so j must not be negative.
  const int tier = std::clamp(j / kCategories, 0, kTiers - 1);
  const int category = j % kCategories;
  AchievementRow row;
  row.idAchievement = j;
  row.idCategory = category;
  row.border = thresholds[size_t(tier)];
  row.bonusNumber = kPrizeTypes[size_t(category)];
  row.bonus = bonuses[size_t(tier)];
  row.nameAchievements = "COLOR " + std::to_string(row.border) + kNameWords[size_t(category)];
  row.priceText = "Win " + std::to_string(row.bonus) + PrizeWord(row.bonusNumber);
  row.borderText = "/" + std::to_string(row.border);
  row.counterKey = PrefKeys::CategoryCounters[size_t(category)];
  return row;
}

AchievementRow AchievementsController::TutorialRow() {
  AchievementRow row;
  row.idAchievement = kTutorialAchievement;
  // 888 is not an index into the category tables; PrizeTypeOf answers 0 for it. The row's
  // counterKey stays null, since no counter measures the tutorial.
  row.idCategory = kTutorialAchievement;
  row.border = 1;
  row.bonusNumber = 1;
  row.bonus = 0;
  row.nameAchievements = "FINISH TUTORIAL";
  // The tutorial gives its prize itself; the row only names it.
  row.priceText = "Win 9 Super Powers";
  row.borderText = "/1";
  return row;
}

// Null without a host or a store. The readers then answer 0 and the writers do nothing, so callers
// of State, SetState and Counter need no check of their own.
Prefs* AchievementsController::prefs() const { return host() ? host()->prefs : nullptr; }

int AchievementsController::State(int idAchievement) const {
  const Prefs* store = prefs();
  return store ? store->GetInt(PrefKeys::AchievementState(idAchievement)) : 0;
}

void AchievementsController::SetState(int idAchievement, int state) {
  if (Prefs* store = prefs()) store->SetInt(PrefKeys::AchievementState(idAchievement), state);
}

int AchievementsController::Counter(const char* key) const {
  const Prefs* store = prefs();
  return store && key ? store->GetInt(key) : 0;
}

void AchievementsController::Start() {
  if (!gameController) Log::Debug("AchievementsController: no gameController set; prizes cannot be given");
  if (!UpdateAchievementsItemList) Log::Debug("AchievementsController: no list to rebuild was set");
  CreateCounters();
  // Rows reached while the list was not built (or before an update) count
  // from the start.
  ReachAchievements();
  // The badges and the count read the states that ReachAchievements has just written. Run earlier,
  // they would miss a prize reached on this start.
  CheckNotification();
  CountAchievements();
}

void AchievementsController::CreateCounters() {
  Prefs* store = prefs();
  if (!store) return;
  for (const char* key : PrefKeys::CategoryCounters) {
    // Only absent keys are written, so the progress of earlier runs survives each start.
    if (!store->HasKey(key)) store->SetInt(key, 0);
  }
  for (int id = 0; id < kStateKeysCreated; ++id) {
    const std::string key = PrefKeys::AchievementState(id);
    if (!store->HasKey(key)) store->SetInt(key, 0);
  }
}

void AchievementsController::CheckNotification() {
  // The flag is cleared before the scan and set by a waiting prize. The badges go off only after
  // the whole scan has found none, because a single id in state 0 or 1 proves nothing about the
  // others.
  notificationPending = false;
  for (int id = 0; id < kStateKeysForBadges; ++id) {
    if (State(id) == 2) {
      OnNotification();
      notificationPending = true;
    }
  }
  if (!notificationPending) OffNotification();
}

void AchievementsController::OnNotification() {
  if (notificationOnProfile) notificationOnProfile->SetActive(true);
  if (notificationOnAchievementsButton) notificationOnAchievementsButton->SetActive(true);
}

void AchievementsController::OffNotification() {
  if (notificationOnProfile) notificationOnProfile->SetActive(false);
  if (notificationOnAchievementsButton) notificationOnAchievementsButton->SetActive(false);
}

void AchievementsController::CountAchievements() {
  countAchievements = 0;
  for (int id = 0; id < kStateKeysCounted; ++id) {
    const int state = State(id);
    // Both states count, so collecting a prize (2 to 1) leaves the number as it was.
    if (state == 1 || state == 2) ++countAchievements;
  }
  // The profile is usually not showing when this runs.
  Text* text = countAchievementsIn ? countAchievementsIn->GetComponentInChildren<Text>(true) : nullptr;
  if (text) text->text = std::to_string(countAchievements);
}

void AchievementsController::AddToCounter(const char* key, int amount) {
  Prefs* store = prefs();
  if (!store || !key) return;
  // A counter never goes below zero, whatever a wiped store and a restart
  // do, and stops at the largest count rather than wrapping round.
  const int64_t sum = int64_t(std::max(0, store->GetInt(key))) + amount;
  // A stored 0 plus -1 stays 0, and a stored -5 plus 1 gives 1. The sum is made in 64 bits so that
  // the largest int plus 1 is clamped here instead of overflowing first.
  store->SetInt(key, int(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max())));
}

void AchievementsController::ReachAchievements() {
  for (int j = 0; j < kCategories * kTiers; ++j) {
    const int category = j % kCategories;
    // A counter at 50 reaches the first three tiers of its category: for category 2 these are j =
    // 2, 16 and 30, while 44 and 58 stay open. The test for state 0 keeps a collected prize from
    // being offered again.
    if (Counter(PrefKeys::CategoryCounters[size_t(category)]) >= kThresholds[size_t(j / kCategories)] &&
        State(j) == 0) {
      SetState(j, 2);
    }
  }
}

// The shared last step after the counters change. States are brought up to date before the list is
// rebuilt, so the rebuild can read them, and the badges and the count follow from the same states.
void AchievementsController::RefreshList() {
  if (menuScreen) menuScreen->SetActive(true);
  if (profileScreen) profileScreen->SetActive(true);
  ReachAchievements();
  if (UpdateAchievementsItemList) UpdateAchievementsItemList();
  CheckNotification();
  // The number on the profile stays the number of achievements reached,
  // not the one of the app's start.
  CountAchievements();
}

void AchievementsController::SetAchievementIds() {
  PictureInformation* picture = gameController ? gameController->State().ActivePictureInfo : nullptr;
  AddToCounter(PrefKeys::IMAGES, 1);
  if (picture) {
    // This comes on top of the IMAGES count above, which rises even when no picture is open. A
    // group without a counter gives a null key, and AddToCounter then does nothing.
    AddToCounter(CounterKeyFor(picture->achievementIds), 1);
    // Finished again by the player, an uncounted picture counts from now on.
    Prefs* store = prefs();
    // The key holds one picture id. Dropping it here matters later: left in place, it would make
    // StopCountingPicture skip the subtraction for a picture that has just been counted.
    if (store && store->GetString(PrefKeys::UncountedPicture) == picture->Id()) {
      store->DeleteKey(PrefKeys::UncountedPicture);
    }
  }
  RefreshList();
}

void AchievementsController::restartPicture() {
  PictureInformation* picture = gameController ? gameController->State().ActivePictureInfo : nullptr;
  if (picture) {
    StopCountingPicture(*picture);
  } else {
    // With no open picture there is nothing to take off, but the list, badges and count are still
    // refreshed, as StopCountingPicture does at its end.
    RefreshList();
  }
}

void AchievementsController::StopCountingPicture(PictureInformation& picture) {
  // Either sign of a finish is enough: the picture's own completed answer, or progress of at least
  // 100 percent.
  const bool finished = picture.Completed() || picture.ProgressPercentage() * 100.0f >= 100.0f;
  Prefs* store = prefs();
  const bool uncounted = store && store->GetString(PrefKeys::UncountedPicture) == picture.Id();
  if (uncounted) {
    // Its finish was taken off the counts already; started over, it is an
    // ordinary picture again.
    store->DeleteKey(PrefKeys::UncountedPicture);
  } else if (finished) {
    // This undoes what SetAchievementIds added, but touches no achievement state. A counter going
    // from 10 to 9 leaves its first tier reached, and finishing again brings it back to 10 without
    // unlocking that prize twice.
    AddToCounter(CounterKeyFor(picture.achievementIds), -1);
    AddToCounter(PrefKeys::IMAGES, -1);
  }
  RefreshList();
}

void AchievementsController::LeaveActivePictureUncounted() {
  PictureInformation* picture = gameController ? gameController->State().ActivePictureInfo : nullptr;
  if (!picture) return;
  StopCountingPicture(*picture);
  // The id must be stored after StopCountingPicture. Stored before, it would make that call take
  // the picture for one already off the counts, delete the key and subtract nothing. A repeated
  // call for the same picture therefore lowers the counts only once, and the key is written again.
  // A different picture's id replaces the one held.
  if (Prefs* store = prefs()) store->SetString(PrefKeys::UncountedPicture, picture->Id());
}

void AchievementsController::getPrize(int numPopup, int bonus) {
  if (Prefs* store = prefs()) {
    // The amount and type are kept for LastPrizeText and GivePrizeX2, which know the prize only
    // from these two keys. The achievement's own state is not changed here; marking it collected
    // is up to the caller.
    store->SetInt(PrefKeys::AchievementPrizeBonus, bonus);
    store->SetInt(PrefKeys::AchievementPrizePopup, numPopup);
  }
  GameController* gc = gameController;
  Node* popup = nullptr;
  Text* amount = nullptr;
  switch (numPopup) {
    case 3:
      if (gc) gc->powerUps().AddPrize(PowerUp::Wand, bonus);
      popup = wandPrizePopup;
      amount = wandPrizeAmount;
      break;
    case 2:
      if (gc) gc->powerUps().AddPrize(PowerUp::Zoom, bonus);
      popup = zoomPrizePopup;
      amount = zoomPrizeAmount;
      break;
    case 1:
      if (gc) gc->powerUps().AddPrize(PowerUp::Bomb, bonus);
      popup = bombPrizePopup;
      amount = bombPrizeAmount;
      break;
    default:
      // An unknown type gives no power-ups and shows neither confetti nor a popup.
      return;
  }
  if (const PrizeConfetti* confetti = PrizeConfetti::Instance(world())) confetti->Burst(popup);
  if (popup) popup->SetActive(true);
  if (amount) amount->text = "x" + std::to_string(bonus);
}

std::string AchievementsController::LastPrizeText() const {
  const Prefs* store = prefs();
  if (!store) return {};
  const int bonus = store->GetInt(PrefKeys::AchievementPrizeBonus);
  const char* what = nullptr;
  // A stored bonus of 3 with type 2 reads "3 search zooms"; a type outside 1 to 3 gives an empty
  // text.
  switch (store->GetInt(PrefKeys::AchievementPrizePopup)) {
    case 1: what = " bombs"; break;
    case 2: what = " search zooms"; break;
    case 3: what = " magic wands"; break;
    default: return {};
  }
  return std::to_string(bonus) + what;
}

// Adds the stored amount once more: after getPrize(1, 4) has given 4 bombs, this brings the total
// given to 8. The stored prize is not cleared, so each further call adds it again, and no popup is
// shown from here.
void AchievementsController::GivePrizeX2() {
  const Prefs* store = prefs();
  GameController* gc = gameController;
  if (!store || !gc) return;
  const int bonus = store->GetInt(PrefKeys::AchievementPrizeBonus);
  switch (store->GetInt(PrefKeys::AchievementPrizePopup)) {
    case 1: gc->powerUps().AddPrize(PowerUp::Bomb, bonus); break;
    case 2: gc->powerUps().AddPrize(PowerUp::Zoom, bonus); break;
    case 3: gc->powerUps().AddPrize(PowerUp::Wand, bonus); break;
    default: break;
  }
}

}  // namespace tinto
