// The services as the scene wires them: the double control of an achievement
// prize, the offer of an empty power-up, and the tap sound of the buttons
// following the sound switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/tinto_scene.h"
#include "game/game_controller.h"
#include "model/pref_keys.h"
#include "model/sound_settings.h"
#include "platform/audio/virtual_audio_device.h"
#include "platform/scene/node.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "services/music_popup.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

// A 2 x 1 picture of one color.
constexpr const char* kPair = "1\nfirst\nFalse,0\nFalse,0\n2,1\n0,0\n0.9,0.3,0.4\n";

class SceneServicesTest : public ::testing::Test {
 protected:
  SceneServicesTest() {
    WriteText(folder.path() / "content/pictures/catalog.txt", "[FOOD]\nfood/first.csv\n");
    WriteText(folder.path() / "content/pictures/food/first.csv", kPair);
    services = fakes.services();
    t.UseDevice(&services);
    SceneOptions options;
    options.contentDir = folder.path() / "content";
    options.audio = &audio;
    // The game starts on the categories screen; these run on the coloring screen.
    options.openPicture = "first";
    scene = BuildTintoScene(t.host, options);
    gc = scene.gameController;
    t.Frames(2);
  }

  Node* Find(const char* name) { return t.root()->Find(name, /*includeInactive=*/false); }
  void TapNode(Node* node) {
    ASSERT_NE(node, nullptr);
    t.Tap(TestHost::CenterOf(node));
  }

  // Declared first: the scene's players and the device outlive nothing of it.
  RecordingAudioDevice audio;
  FakeDeviceServices fakes;
  DeviceServices services;
  ScratchFolder folder;
  TestHost t;
  TintoScene scene;
  GameController* gc = nullptr;
};

TEST_F(SceneServicesTest, AFreshInstallHasSoundOnAndVibrationOff) {
  EXPECT_TRUE(SoundEffectsOn(&t.prefs()));
  EXPECT_TRUE(t.prefs().HasKey(PrefKeys::Vibration));
  EXPECT_FALSE(VibrationOn(&t.prefs()));
}

TEST_F(SceneServicesTest, TheDoubleControlAfterAFourZoomPrizeAddsFourMoreAndPlaysAVideo) {
  t.prefs().SetInt(PrefKeys::AchievementPrizePopup, 2);
  t.prefs().SetInt(PrefKeys::AchievementPrizeBonus, 4);
  const int zooms = gc->State().zoomCount;
  Node* zoomPrize = scene.progression.prizePopups[1];
  zoomPrize->SetActive(true);
  t.Frames(1);
  TapNode(zoomPrize->Find("double"));
  t.Frames(2);
  EXPECT_EQ(gc->State().zoomCount, zooms + 4);
  EXPECT_EQ(fakes.rewardedVideo.showCount, 1);
  EXPECT_FALSE(zoomPrize->activeSelf());
}

TEST_F(SceneServicesTest, AnEmptyPowerUpOffersAVideoAndAStockedOneIsSelected) {
  gc->State().bombCount = 0;
  TapNode(scene.game.bomb.node);
  Node* offer = Find("watch_video_bombs");
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(gc->powerUps().Selected(), PowerUp::None);

  t.Step(0.5);  // the card grows in
  TapNode(offer->Find("watch"));
  t.Step(1.0);
  EXPECT_EQ(gc->State().bombCount, 3);
  EXPECT_EQ(fakes.rewardedVideo.showCount, 1);

  TapNode(scene.game.wand.node);
  EXPECT_EQ(gc->powerUps().Selected(), PowerUp::Wand);
  EXPECT_EQ(Find("watch_video_wands"), nullptr);
}

TEST_F(SceneServicesTest, TheMusicButtonOpensThePopupWithItsSheetInPlace) {
  Node* popup = scene.services.musicPopup;
  const MusicPopup* music = popup->GetComponent<MusicPopup>();
  ASSERT_NE(music, nullptr);
  Node* sheet = music->container;
  ASSERT_NE(sheet, nullptr);
  const float resting = sheet->rect.anchoredPosition.x;
  sheet->rect.anchoredPosition.x = resting + 900.0f;  // where a slide left it
  TapNode(scene.game.musicButton->node());
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(sheet->rect.anchoredPosition.x, resting);
  TapNode(popup->Find("done"));
  EXPECT_FALSE(popup->activeSelf());
}

TEST_F(SceneServicesTest, TheRecommendationIsSharedWordForWordAndNamedAppsFollowTheDevice) {
  // The settings are not showing: their recommend button is pressed as bound.
  t.root()->Find("recommend", /*includeInactive=*/true)->GetComponent<Button>()->onClick.Invoke();
  ASSERT_EQ(fakes.share.sharedTexts.size(), 1u);
  EXPECT_EQ(fakes.share.sharedTexts[0],
            "Try Tinto - Color by Number game: appstream://io.github.tinto.Tinto It's great! \xF0\x9F\x98\x8A");
  // The fake device can share to an app by name, so the popup offers it.
  EXPECT_TRUE(scene.levelComplete.photoAppButton->node()->activeSelf());
}

TEST_F(SceneServicesTest, ButtonsTapOnlyWhileSoundEffectsAreOn) {
  t.prefs().SetInt(PrefKeys::SoundEffects, kSoundEffectsOff);
  TapNode(scene.game.themeButton->node());
  EXPECT_TRUE(audio.PlayedClips("effects").empty());
  t.prefs().SetInt(PrefKeys::SoundEffects, kSoundEffectsOn);
  TapNode(scene.game.themeButton->node());
  EXPECT_EQ(audio.PlayedClips("effects").size(), 1u);
}

}  // namespace
}  // namespace tinto
