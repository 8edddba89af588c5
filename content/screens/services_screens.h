// The screens and overlays of the device services: the loader, the start
// panel with the "Tinto" logo and the first-run agreement, the loading
// overlay, the no-connection panel, the toast, the music popup, the
// watch-a-video offers and the reward popups, and the controllers behind
// them (sharing, the tap sound, the music, rewarded videos, the network
// check). Popups register in the scene's popup registry; the overlays lie
// over every screen.
#pragma once

#include <array>
#include <filesystem>

namespace tinto {

class ScreenBuilder;
class Node;
class Button;
class PopupController;
class AudioPlayer;
class SharingController;
class Toast;
class LoadingManager;
class ControllerInternet;
class music;
class AdManager;
class StartUpAnimator;
class LoadingController;

struct ServicesScreens {
  SharingController* sharing = nullptr;
  Toast* toast = nullptr;
  LoadingManager* loading = nullptr;
  ControllerInternet* internet = nullptr;
  music* player = nullptr;
  AdManager* ads = nullptr;
  Node* musicPopup = nullptr;
  // The offers of the power-ups, by id - 1 (bombs, wands, zooms).
  std::array<Node*, 3> offers{};
  Node* noConnection = nullptr;
  // Present when the start-up screens were asked for.
  Node* loader = nullptr;
  Node* startPanel = nullptr;
  StartUpAnimator* start = nullptr;
  Button* acceptButton = nullptr;
};

struct ServicesOptions {
  std::filesystem::path dataFolder;
  // The effects voice the tap sound shares with the coloring screen.
  AudioPlayer* effects = nullptr;
  // The loader, the start panel and, on a first start, the agreement.
  bool startUp = false;
  // Shown while the coloring screen is on, which the loading overlay never covers.
  Node* gameScreen = nullptr;
};

struct ProgressionScreens;
// Puts the double control on the achievement prize popups: a video, and the
// prize a second time.
void ConnectDoubleControl(ScreenBuilder& ui, ProgressionScreens& progression);

// Builds everything above, the popups in the popup layer, the overlays last
// under root so they lie on top.
ServicesScreens BuildServicesScreens(ScreenBuilder& ui, Node* root, Node* popupLayer,
                                     PopupController& popups,
                                     const ServicesOptions& options);

class World;
// Opens the power-up's offer ("Watch a video for 3 more") when its stock is
// below its cost and says so; otherwise the power-up's own handler runs.
bool OfferVideoIfOut(World* world, int stock, int cost, int powerUpId);

}  // namespace tinto
