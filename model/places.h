// Where the player is: one flag per menu place, the flag of an open picture,
// and the flags of the list an open picture came from and of the daily feed.
// The back key, the back buttons, the more-pictures action and the popups
// that return to the menu all decide where to go from these.
//
// Anyone may read them; only the navigator (menus/navigator.h) writes them,
// as it moves the player: lower folders reach it through Navigation
// (model/navigation.h).
#pragma once

namespace tinto {

class Navigator;

class Places {
 public:
  // ---- the menu places (exactly one is set while the player is in the menus)

  bool isCategory() const { return isCategory_; }  // the categories overview; set at start
  bool isLibrary() const { return isLibrary_; }    // one category's full library
  bool isDaily() const { return isDaily_; }        // the daily feed
  bool isProfile() const { return isProfile_; }
  bool isSetting() const { return isSetting_; }
  // The create-picture screen; it lies over the menu place it was opened
  // from, whose flag stays set under it.
  bool isCreate() const { return isCreate_; }
  // A picture is open on the coloring screen.
  bool isPictureOpen() const { return isPictureOpen_; }
  // Set with isCreate when the create tab opens the create screen.
  bool transited() const { return transited_; }

  // ---- the list an open picture came from

  // Inside one category's library rather than on the overview.
  bool inLibraryScreen() const { return inLibraryScreen_; }
  // The daily feed is the list the player came from.
  bool cameFromDailyFeed() const { return cameFromDailyFeed_; }
  // The daily feed is showing (its tiles fill while it is).
  bool dailyFeedShowing() const { return dailyFeedShowing_; }

 private:
  friend class Navigator;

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
