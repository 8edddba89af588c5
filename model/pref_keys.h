// Every key the game keeps in the preferences store, spelled exactly as the
// stored data has always spelled it (odd spellings included, because changing
// one would lose the player's setting). Use these names, never a literal.
#pragma once

#include <array>
#include <string>

namespace tinto::PrefKeys {

// Start-up and game state.
inline constexpr const char* FirstLaunch = "FirstLaunch";                 // 10 once set up
inline constexpr const char* CountDonePictures = "CountDonePictures";     // finished pictures
inline constexpr const char* PlayerWantReview = "PlayerWantReview";       // 2: review declined
inline constexpr const char* CongratulationDismissed = "isCheckCongratsPopupTrue";  // 17: dismissed
inline constexpr const char* Agreement = "Agreement";                     // 1: accepted

// Sound and vibration.
inline constexpr const char* SoundEffects = "enabletSound";  // 2 on, 1 off
inline constexpr const char* Vibration = "Vibration";        // 1 on, 0 off

// Tutorial.
inline constexpr const char* Tutorial = "Tutorial";            // 1: skipped
inline constexpr const char* StartTutorial = "StartTutorial";  // 2 running, 1 ended
// Cells of the tutorial picture colored before the run under way began (its
// replay record's length then): a run cut short uncolors the rest.
inline constexpr const char* TutorialCellsBefore = "TutorialCellsBefore";
inline constexpr const char* TutorialPrize = "TutorialPrize";  // 1: prize collected
// The id of the one finished picture that does not count toward the
// achievements (the tutorial's picture once the tutorial has finished it);
// starting it over takes nothing off the counts.
inline constexpr const char* UncountedPicture = "UncountedPicture";

// Achievements: the last collected prize, and the finished-picture counters.
inline constexpr const char* AchievementPrizePopup = "NumPopupAchivements";
inline constexpr const char* AchievementPrizeBonus = "BonusAchivements";
inline constexpr const char* IMAGES = "IMAGES";
inline constexpr const char* ANIMALS = "ANIMALS";
inline constexpr const char* FOOD = "FOOD";
inline constexpr const char* FASHION = "FASHION";
inline constexpr const char* EMOJI = "EMOJI";
inline constexpr const char* LOVE = "LOVE";
inline constexpr const char* UNICORN = "UNICORN";
inline constexpr const char* FLOWERS = "FLOWERS";
inline constexpr const char* CREAM = "CREAM";
inline constexpr const char* PEOPLE = "PEOPLE";
inline constexpr const char* SPORT = "SPORT";
inline constexpr const char* CAT = "CAT";
inline constexpr const char* PUPPY = "PUPPY";
inline constexpr const char* GAME = "GAME";
// The counter keys in the order of the achievements' category rows.
inline constexpr std::array<const char*, 14> CategoryCounters{
    IMAGES, ANIMALS, FOOD, FASHION, EMOJI, LOVE, UNICORN,
    FLOWERS, CREAM, PEOPLE, SPORT, CAT, PUPPY, GAME};
// An achievement's state is stored under its id in decimal ("0" ... "69", "888").
inline std::string AchievementState(int idAchievement) { return std::to_string(idAchievement); }

// Daily bonus timer.
inline constexpr const char* checkTimerVIP = "checkTimerVIP";  // 1 once the timer was saved
inline constexpr const char* timerForVIP = "timerForVIP";      // string: when the bonus is due

// Reminders.
inline constexpr const char* VipReminderFirst = "VIPnotificationFirst";
inline constexpr const char* vipHour = "viphour";
inline constexpr const char* vipMinute = "vipmin";

// Profile picture (string: a file path).
inline constexpr const char* avatar = "avatar";

}  // namespace tinto::PrefKeys
