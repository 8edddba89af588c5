// Where the player is; see places.h.
#include "model/places.h"

namespace tinto {

// Both moves clear the old place flags before setting the new one; opening a picture leaves
// inLibraryScreen_ alone, so where it came from stays known.
void Places::Enter(bool& place, bool inLibrary) {
  isCategory_ = isLibrary_ = isDaily_ = isProfile_ = isSetting_ = isCreate_ = false;
  isPictureOpen_ = false;
  place = true;
  inLibraryScreen_ = inLibrary;
}

void Places::isPictureOpenNow() {
  isCategory_ = isLibrary_ = isDaily_ = isProfile_ = isSetting_ = isCreate_ = false;
  isPictureOpen_ = true;
}

}  // namespace tinto
