// Where the player is; see places.h.
#include "model/places.h"

namespace tinto {

void Places::Enter(bool& place, bool inLibrary) {
  isCategory_ = isLibrary_ = isDaily_ = isProfile_ = isSetting_ = isCreate_ = false;
  isSound_ = false;
  place = true;
  libraryscreen_ = inLibrary;
}

void Places::isSoundNow() {
  isCategory_ = isLibrary_ = isDaily_ = isProfile_ = isSetting_ = isCreate_ = false;
  isSound_ = true;
}

}  // namespace tinto
