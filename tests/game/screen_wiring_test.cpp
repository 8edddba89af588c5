// Every screen the game builds today, built the way the game builds it, hands
// each of its components every reference that component requires: nothing
// is reported at start, and asking each wired component again finds nothing
// missing. A builder that stops setting a reference fails here with the
// reference's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/tinto_scene.h"
#include "game/color_palette_list.h"
#include "game/coloring_theme.h"
#include "game/game_controller.h"
#include "game/palette_behavior.h"
#include "game/picture_completion.h"
#include "game/picture_scroll_area.h"
#include "game/power_up_button.h"
#include "menus/bottom_button_click.h"
#include "menus/category_list_item.h"
#include "menus/header_carousel.h"
#include "menus/level_complete_popup.h"
#include "menus/picture_choice_popup.h"
#include "menus/picture_list_item.h"
#include "menus/profile_header_controller.h"
#include "menus/screen_transition_controller.h"
#include "menus/settings.h"
#include "menus/ui_controller.h"
#include "platform/audio/virtual_audio_device.h"
#include "platform/core/log.h"
#include "platform/core/wiring_check.h"
#include "platform/scene/node.h"
#include "platform/testing/test_host.h"
#include "progression/prize_confetti.h"
#include "services/music_popup.h"
#include "services/no_connection_notice.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

TEST(ScreenWiring, EveryScreenHandsEveryRequiredReference) {
  ScratchFolder folder;
  RecordingAudioDevice audio;
  std::vector<std::string> reported;
  std::vector<std::string> reportedAtStart;
  const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
    if (level == Log::Level::Error && line.find("required reference") != std::string_view::npos) {
      reported.emplace_back(line);
    }
  });
  {
    TestHost t;
    SceneOptions options;
    options.contentDir = TINTO_SOURCE_DIR "/content";
    options.dataFolder = folder.path();
    options.audio = &audio;
    // A picture open from the start, so the coloring screen starts too.
    options.openPicture = "food_apple";
    const TintoScene scene = BuildTintoScene(t.host, options);
    ASSERT_TRUE(scene.opened) << scene.openError;
    t.Frames(2);
    reportedAtStart = reported;

    // Components on screens not shown yet (popups) start later; ask them all now.
    const std::vector<Wired*> wired = t.root()->GetComponentsInChildren<Wired>(true);
    std::vector<std::string> missing;
    for (const Wired* component : wired) {
      for (const std::string& name : component->Validate()) missing.push_back(name);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    // The check reached the coloring screen's parts and the popup.
    auto count = [&]<typename T>(T*) { return t.root()->GetComponentsInChildren<T>(true).size(); };
    EXPECT_EQ(count(static_cast<GameController*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<PictureScrollArea*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<ColorPaletteList*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<PaletteBehavior*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<PowerUpButton*>(nullptr)), 3u);
    EXPECT_EQ(count(static_cast<LevelCompletePopup*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<PictureCompletion*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<ColoringTheme*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<PrizeConfetti*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<MusicPopup*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<NoConnectionNotice*>(nullptr)), 1u);
    // The menus: their controllers, the tile templates and the copies the
    // lists made of them, the bottom bar, the profile and the settings.
    EXPECT_EQ(count(static_cast<UIController*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<ScreenTransitionController*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<CategoryListItem*>(nullptr)), 1u + 14u);  // the template, one a category
    EXPECT_GT(count(static_cast<PictureListItem*>(nullptr)), 14u);
    EXPECT_EQ(count(static_cast<BottomButtonClick*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<ProfileHeaderController*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<Settings*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<HeaderCarousel*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<PictureChoicePopup*>(nullptr)), 1u);
  }
  Log::SetSink(previous);
  EXPECT_EQ(reportedAtStart, std::vector<std::string>{});
}

}  // namespace
}  // namespace tinto
