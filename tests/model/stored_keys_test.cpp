// A prefs.txt written by an earlier version of the game: the keys keep the
// spelling players' devices hold, whatever the code calls them.
#include <gtest/gtest.h>

#include <string>

#include "model/pref_keys.h"
#include "model/sound_settings.h"
#include "platform/store/prefs.h"

namespace tinto {
namespace {

TEST(StoredKeys, AnEarlierPrefsFileReadsUnderTheCodesNamesAndIsWrittenBackAsItWas) {
  const std::string earlier =
      "# Tinto preferences: one \"type key=value\" per line\n"
      "i BonusAchivements=2\n"
      "i CREAM=4\n"
      "i NumPopupAchivements=3\n"
      "i VIPnotificationFirst=1\n"
      "i enabletSound=1\n"
      "i isCheckCongratsPopupTrue=17\n"
      "i viphour=10\n"
      "i vipmin=5\n";
  Prefs prefs;
  ASSERT_EQ(prefs.Parse(earlier), 0);  // no line skipped
  EXPECT_FALSE(SoundEffectsOn(&prefs));  // 1: the player turned the sounds off
  const struct {
    const char* key;
    int value;
  } kept[] = {
      {PrefKeys::SoundEffects, 1},          {PrefKeys::CongratulationDismissed, 17},
      {PrefKeys::AchievementPrizePopup, 3}, {PrefKeys::AchievementPrizeBonus, 2},
      {PrefKeys::VipReminderFirst, 1},      {PrefKeys::vipHour, 10},
      {PrefKeys::vipMinute, 5},             {PrefKeys::CREAM, 4},
  };
  for (const auto& k : kept) EXPECT_EQ(prefs.GetInt(k.key, -1), k.value) << k.key;
  EXPECT_EQ(prefs.Serialize(), earlier);
}

}  // namespace
}  // namespace tinto
