// The ways back, wired: the back key's buttons and hooks on the game
// controller, the menus' hold on the level-complete popup, and the popup's
// continue, close and play again leading to the real screens.
#pragma once

namespace tinto {

struct TintoScene;

// After the menus and the popups are built.
void ConnectReturnPaths(TintoScene& scene);

}  // namespace tinto
