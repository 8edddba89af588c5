// The ways back, wired: the buttons the back key presses, the create
// screen's camera, more pictures and the level-complete popup's continue,
// close and play again, all leading through the navigator.
#pragma once

namespace tinto {

struct TintoScene;

// After the menus and the popups are built.
void ConnectReturnPaths(TintoScene& scene);

}  // namespace tinto
