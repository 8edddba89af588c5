// The screen switcher: a list of full-size panels, one of them current. Show
// slides a panel in from the right (from the left when going back) over
// animationSpeed milliseconds, ease-out, while the current one slides out
// the same way. Calls that cannot apply (an unknown id, the current screen
// again, a second Show while a slide-in runs) are dropped, not queued.
//
// Positions are horizontal offsets of a panel from its anchor; a panel at 0
// is on screen, at -width or +width beside it. The vertical offset is never
// touched.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/screen.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/event.h"
#include "platform/scene/singleton_component.h"

namespace tinto {

class ScreenTransitionController : public SingletonComponent<ScreenTransitionController>,
                                   public Wired {
 public:
  static constexpr const char* MainScreenId = "main";
  static constexpr const char* GameScreenId = "game";
  static constexpr const char* CreateScreenId = "create";
  static constexpr const char* CategoriesScreenId = "categories";
  static constexpr const char* ProfileScreenId = "profile";
  static constexpr const char* SettingsScreenId = "setting";
  static constexpr const char* LibraryScreenId = "library";
  static constexpr const char* DailyScreenId = "daily";

  using Finished = std::function<void()>;

  float animationSpeed = 350.0f;  // milliseconds
  // The screen shown over "main" at start: the categories, or the coloring
  // screen when a picture was opened before the first frame.
  std::string firstScreenId = CategoriesScreenId;
  std::vector<Screen*> screens;
  Screen* currentScreen = nullptr;
  bool isAnimating = false;

  Event<const std::string&, const std::string&> OnSwitchingScreens;  // (fromId, toId)
  Event<const std::string&> OnShowingScreen;

  void Show(std::string_view id, bool back = false, bool animate = true,
            Finished onTweenFinished = nullptr, const std::string& data = "");
  void HideScreen(Node* screenRect, bool animate, bool back, Finished onTweenFinished = nullptr);
  void ShowScreen(Screen* screen, bool animate, bool back, Finished onTweenFinished = nullptr,
                  const std::string& data = "");
  void ShowScreen(Node* screenRect, bool animate, bool back, Finished onTweenFinished = nullptr,
                  const std::string& data = "");
  void TransitionScreens(Node* fromScreen, Node* toScreen, bool back, bool animate);
  void TransitionScreen(Node* screenRect, float fromX, float toX, bool animate,
                        Finished onTweenFinished);
  void SetOffScreen(Node* screen);
  Screen* GetScreenInfo(std::string_view id) const;
  float GetWidth(Node* panel) const;
  std::string CurrentScreenId() const { return currentScreen ? currentScreen->id : std::string(); }
  float AnimationSpeed() const { return animationSpeed; }
  // The screen the player sees: of the screens switched on and in place,
  // the one drawn last ("game" above the menu screens, which lie inside the
  // main frame); "main" when no other one is.
  std::string VisibleScreenId() const;
  std::vector<std::string> Validate() const override;

 protected:
  void Start() override;
};

}  // namespace tinto
