// Where the player is: every place setter sets its own flag, clears the
// other places and the open picture, and says whether a library is open;
// opening a picture keeps the library flag for the way back.
#include "model/places.h"

#include <gtest/gtest.h>

#include <array>

namespace tinto {
namespace {

// isCategory, isLibrary, isDaily, isProfile, isSetting, isCreate, isPictureOpen, inLibraryScreen.
using Flags = std::array<bool, 8>;

Flags Read(const Places& p) {
  return {p.isCategory(), p.isLibrary(), p.isDaily(), p.isProfile(),
          p.isSetting(),  p.isCreate(),  p.isPictureOpen(), p.inLibraryScreen()};
}

// Every flag set, so a setter has to clear what it does not own.
Places Everywhere() {
  Places p;
  p.isLibraryNow();
  p.SetIsPictureOpen(true);
  p.SetIsCreate(true);
  p.SetTransited(true);
  p.SetCameFromDailyFeed(true);
  p.SetDailyFeedShowing(true);
  return p;
}

TEST(Places, StartOnTheCategoriesOverview) {
  const Places p;
  EXPECT_EQ(Read(p), (Flags{true, false, false, false, false, false, false, false}));
  EXPECT_FALSE(p.transited());
  EXPECT_FALSE(p.cameFromDailyFeed());
  EXPECT_FALSE(p.dailyFeedShowing());
}

TEST(Places, EachSetterLeavesOnlyItsPlace) {
  struct Case {
    const char* name;
    void (Places::*setter)();
    Flags after;
  };
  const Case cases[] = {
      {"isCategoryNow",
       &Places::isCategoryNow,
       {true, false, false, false, false, false, false, false}},
      {"isLibraryNow",
       &Places::isLibraryNow,
       {false, true, false, false, false, false, false, true}},
      {"isDailyNow", &Places::isDailyNow, {false, false, true, false, false, false, false, false}},
      {"isProfileNow",
       &Places::isProfileNow,
       {false, false, false, true, false, false, false, false}},
      {"isSettingNow",
       &Places::isSettingNow,
       {false, false, false, false, true, false, false, false}},
      {"isCreateNow",
       &Places::isCreateNow,
       {false, false, false, false, false, true, false, false}},
      // A picture opened from a library: the way back still knows the library.
      {"isSoundNow", &Places::isPictureOpenNow, {false, false, false, false, false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Places p = Everywhere();
    (p.*c.setter)();
    EXPECT_EQ(Read(p), c.after);
    // The daily feed's flags and transited are the return paths' own.
    EXPECT_TRUE(p.transited());
    EXPECT_TRUE(p.cameFromDailyFeed());
    EXPECT_TRUE(p.dailyFeedShowing());
  }
}

TEST(Places, SingleFlagSettersTouchOnlyTheirFlag) {
  Places p;
  p.isCategoryNow();
  p.SetIsCreate(true);  // back from a picture made from a photo
  EXPECT_EQ(Read(p), (Flags{true, false, false, false, false, true, false, false}));
  p.SetIsPictureOpen(true);
  p.SetInLibraryScreen(true);
  EXPECT_EQ(Read(p), (Flags{true, false, false, false, false, true, true, true}));
  p.SetIsPictureOpen(false);
  p.SetInLibraryScreen(false);
  p.SetIsCreate(false);
  EXPECT_EQ(Read(p), (Flags{true, false, false, false, false, false, false, false}));
}

}  // namespace
}  // namespace tinto
