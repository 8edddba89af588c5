// What the folders below the menus may ask of the navigator (menus/navigator.h):
// where the player is, and to move them. The coloring screen says a picture
// opened and asks for more pictures; the screen configuration hands the
// navigator in.
#pragma once

#include "model/places.h"

namespace tinto {

// The places of the game. Create lies over the menu place it was opened
// from; Picture is the coloring screen.
enum class Place { Categories, Library, Daily, Profile, Settings, Create, Picture };

// The ways back and out whose end depends on where the player is: each has
// rows in the navigator's table.
enum class Way {
  BackKey,       // the device back key (Escape on a computer)
  PictureBack,   // the coloring screen's back button
  MorePictures,  // the completion view's more pictures
  PopupClosed,   // a popup that returns to the menu place closed
  CreateBack,    // the create screen's way back to the menus
  CameraPopupClosed,     // the camera popup closed, the camera still refused
  LevelCompleteClosed,   // the level-complete popup's Continue or close
};

class Navigation {
 public:
  virtual ~Navigation() = default;
  virtual const Places& place() const = 0;
  // Moves the player to a place; a move asked during a frame takes effect
  // at the frame's end, in the order asked.
  virtual void Go(Place to) = 0;
  // Takes a way back from where the player is then (same timing as Go).
  virtual void Take(Way way) = 0;
};

}  // namespace tinto
