// The achievements' and the daily bonus's own screens: the three prize
// popups (bombs, search zooms, magic wands: "x" + amount over confetti), the
// daily bonus popup, and the controllers behind them. The list of
// achievements and the badges live on the profile screen, which hands its
// parts to ConnectAchievementsList.
#pragma once

namespace tinto {

class AchievementsController;
class AchievementsItemList;
class BonusTimer;
class Button;
class GameController;
struct GameScreen;
class Node;
class ScreenBuilder;
class Text;

struct ProgressionScreens {
  AchievementsController* achievements = nullptr;
  AchievementsItemList* achievementsList = nullptr;
  BonusTimer* bonusTimer = nullptr;
  // Bombs, zooms, wands.
  Node* prizePopups[3] = {};
  Text* prizeAmounts[3] = {};
  Button* prizeOkButtons[3] = {};
  Node* bonusPopup = nullptr;
  Button* bonusCollectButton = nullptr;
  Button* bonusLaterButton = nullptr;
  Button* bonusCloseButton = nullptr;
};

// Builds the controllers under controllers and the popups on top of
// everything under parent, and lets the coloring screen count finished and
// restarted pictures.
// The game screen's completion counts finished pictures for the
// achievements, and the prize popups' confetti copies its burst.
ProgressionScreens BuildProgression(ScreenBuilder& ui, Node* parent, Node* controllers,
                                    GameController& gc, const GameScreen& game);

// A round gift control at the right of a header that opens the daily bonus.
Button* BuildBonusButton(ScreenBuilder& ui, Node* header, ProgressionScreens& screens);

// The profile's achievements tab: the rows go into container (a vertical
// grid), the badges are shown while a prize waits, count shows how many
// achievements were reached.
void ConnectAchievementsList(ScreenBuilder& ui, ProgressionScreens& screens, Node* container,
                             Node* profileBadge, Node* achievementsButtonBadge, Node* count);

}  // namespace tinto
