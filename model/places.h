// Where the player is: one flag per menu place, the flag of an open picture,
// and the three flags the menu controller keeps about the library and the
// daily feed. The back key, the back buttons, the more-pictures action and
// the popups that return to the menu all decide where to go from these, so
// they are written in one place only, through the setters below; anyone may
// read them.
//
// GameController carries the flags (it derives from Places), so the menus
// call gc.isLibraryNow() and the coloring screen reads gc.isPictureOpen().
#pragma once

namespace tinto {

class Places {
 public:
  // ---- the menu places (exactly one is set while the player is in the menus)

  bool isCategory() const { return isCategory_; }  // the categories overview; set at start
  bool isLibrary() const { return isLibrary_; }    // one category's full library
  bool isDaily() const { return isDaily_; }        // the daily feed
  bool isProfile() const { return isProfile_; }
  bool isSetting() const { return isSetting_; }
  bool isCreate() const { return isCreate_; }  // the create-picture screen
  // A picture is open on the coloring screen.
  bool isPictureOpen() const { return isPictureOpen_; }
  // Set with isCreate when the create tab opens the create screen.
  bool transited() const { return transited_; }

  // ---- the menu controller's own flags

  // Inside one category's library rather than on the overview.
  bool inLibraryScreen() const { return inLibraryScreen_; }
  // The daily feed is the list the player came from.
  bool cameFromDailyFeed() const { return cameFromDailyFeed_; }
  // The daily feed is showing (its tiles fill while it is).
  bool dailyFeedShowing() const { return dailyFeedShowing_; }

  // ---- the place setters: each sets its own flag, clears the other five
  // and isPictureOpen, and says whether the player is inside a library now

  void isCategoryNow() { Enter(isCategory_, /*inLibrary=*/false); }
  void isLibraryNow() { Enter(isLibrary_, /*inLibrary=*/true); }
  void isDailyNow() { Enter(isDaily_, /*inLibrary=*/false); }
  void isProfileNow() { Enter(isProfile_, /*inLibrary=*/false); }
  void isSettingNow() { Enter(isSetting_, /*inLibrary=*/false); }
  void isCreateNow() { Enter(isCreate_, /*inLibrary=*/false); }
  // A picture opens on the coloring screen: no menu place is set and
  // isPictureOpen is; inLibraryScreen is kept, the way back reads it.
  void isPictureOpenNow();

  // ---- single flags the return paths set on their own

  void SetIsPictureOpen(bool on) { isPictureOpen_ = on; }
  // The way back from a picture made from a photo keeps the create screen
  // marked on top of the overview.
  void SetIsCreate(bool on) { isCreate_ = on; }
  void SetTransited(bool on) { transited_ = on; }
  void SetInLibraryScreen(bool on) { inLibraryScreen_ = on; }
  void SetCameFromDailyFeed(bool on) { cameFromDailyFeed_ = on; }
  void SetDailyFeedShowing(bool on) { dailyFeedShowing_ = on; }

 private:
  void Enter(bool& place, bool inLibrary);

  bool isCategory_ = true;
  bool isLibrary_ = false;
  bool isDaily_ = false;
  bool isProfile_ = false;
  bool isSetting_ = false;
  bool isCreate_ = false;
  bool isPictureOpen_ = false;
  bool transited_ = false;
  bool inLibraryScreen_ = false;
  bool cameFromDailyFeed_ = false;
  bool dailyFeedShowing_ = false;
};

}  // namespace tinto
