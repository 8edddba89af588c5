// The create screen inside the game's world: in through the create tab,
// back out by the place flags (each way with its log line), back from the
// preview to the camera, a dropped photo made into a picture that opens on
// the coloring screen and leads back to the create screen, and after a
// restart the picture among the profile's pictures in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "content/screens/tinto_scene.h"
#include "create/create_picture_controller.h"
#include "game/game_controller.h"
#include "menus/navigator.h"
#include "menus/screen_transition_controller.h"
#include "menus/ui_controller.h"
#include "platform/core/log.h"
#include "platform/gfx/image_codec.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/model/scratch_folder.h"

namespace tinto {
namespace {

using State = CreatePictureController::State;

// Decodes from a map filled by the test, so no real image file is needed. A path that is not in
// the map, or maps to null, gives a result without a texture and with a message, which is how a
// failed decode looks to the caller. The encoders return empty results.
class PhotoCodec : public ImageCodec {
 public:
  std::map<std::string, TexturePtr> images;
  ImageDecodeResult DecodeFile(const std::string& path, const ImageLimits&) override {
    ImageDecodeResult result;
    if (auto it = images.find(path); it != images.end()) result.texture = it->second;
    if (!result.texture) result.message = "not an image";
    return result;
  }
  ImageDecodeResult DecodeMemory(const void*, size_t, const ImageLimits&) override { return {}; }
  ImageEncodeResult EncodePngFile(const Texture&, const std::string&) override { return {}; }
  ImageEncodeResult EncodePng(const Texture&, std::vector<uint8_t>&) override { return {}; }
};

class CreateFlowTest : public ::testing::Test {
 protected:
  // The content is one category with a single picture of two cells. The photo exists only in the
  // codec's map, under the path that the tests later drop: 90 by 60 pixels of one color, with row
  // 10 in a second color.
  CreateFlowTest() {
    WriteText(folder.path() / "content/pictures/catalog.txt", "[FOOD]\nfood/first.csv\n");
    WriteText(folder.path() / "content/pictures/food/first.csv",
              "1\nfirst\nFalse,0\nFalse,0\n2,1\n0,0\n0.9,0.3,0.4\n");
    options.contentDir = folder.path() / "content";
    options.dataFolder = folder.path() / "data";
    std::filesystem::create_directories(options.dataFolder);
    TexturePtr photo = MakeTexture(90, 60, Color::RGBA8(200, 80, 40));
    for (int x = 0; x < 90; ++x) photo->SetPixel(x, 10, Color::RGBA8(20, 120, 220));
    codec.images["/photos/sea.png"] = photo;
  }

  void Start(TestHost& t) {
    t.UseDevice(&services);
    t.host.imageCodec = &codec;
    scene = BuildTintoScene(t.host, options);
    t.Frames(2);
    t.Step(5.0f);
  }
  std::string Shown() const { return scene.menus.screens->VisibleScreenId(); }
  void Settle(TestHost& t) { t.Frames(40); }
  void EnterCreate(TestHost& t) {
    scene.menus.navigator->OpenCreateScreen();
    Settle(t);
  }

  ScratchFolder folder;
  SceneOptions options;
  // Declared before services, which is initialized from it; members are constructed in the order
  // they are declared.
  FakeDeviceServices fakes;
  DeviceServices services = fakes.services();
  PhotoCodec codec;
  TintoScene scene;
};

TEST_F(CreateFlowTest, BackFromTheCreateScreenGoesWhereTheFlagsSay) {
  std::vector<std::string> lines;
  const Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view line) {
    if (level == Log::Level::Debug) lines.emplace_back(line);
  });
  {
    TestHost t;
    Start(t);
    Navigator& nav = *scene.menus.navigator;
    struct Case {
      Place place;
      const char* log;
      const char* shown;      // the screen slid in
      const char* objects;    // the screen object switched on
    } const cases[] = {
        {Place::Categories, "isCategory", "categories", "CategoriesScreen"},
        {Place::Profile, "isProfile", "profile", "ProfileScreen"},
        {Place::Settings, "isSetting", "settings", "SettingsScreen"},
        {Place::Daily, "isdaily", "daily", "DailyScreen"},
        {Place::Library, "islibrary", "library", "LibraryScreen"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.log);
      nav.Go(c.place);
      Settle(t);
      EnterCreate(t);
      ASSERT_EQ(Shown(), "create");
      EXPECT_TRUE(nav.place().isCreate());
      EXPECT_FALSE(nav.bottomBar.bar->activeSelf());
      EXPECT_EQ(scene.create.controller->state, State::Capturing);
      EXPECT_TRUE(fakes.camera.IsPlaying());
      lines.clear();
      scene.create.backButton->Press();
      Settle(t);
      EXPECT_EQ(Shown(), c.shown);
      EXPECT_TRUE(t.world().Find(c.objects)->activeSelf());
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.log), lines.end());
      EXPECT_FALSE(fakes.camera.IsPlaying());
      EXPECT_FALSE(nav.place().isCreate());
      EXPECT_TRUE(nav.bottomBar.bar->activeSelf());
      EXPECT_TRUE(nav.bottomBar.fade->activeSelf());
      // The next case starts from the overview.
      nav.Go(Place::Categories);
      scene.menus.screens->Show("categories", false, true);
      Settle(t);
    }
  }
  Log::SetSink(previous);
}

TEST_F(CreateFlowTest, ADroppedPhotoBecomesAPictureThatLeadsBackToTheCreateScreenAndStaysListed) {
  {
    TestHost t;
    Start(t);
    GameController& gc = *scene.gameController;
    CreatePictureController& create = *scene.create.controller;
    // A drop elsewhere than the create screen or the profile is not a pick.
    t.host.FileDropped("/photos/sea.png");
    Settle(t);
    EXPECT_EQ(Shown(), "categories");
    EnterCreate(t);
    t.host.FileDropped("/photos/sea.png");
    Settle(t);
    EXPECT_EQ(create.state, State::Previewing);
    // Back from the preview: the live camera again, on the same screen.
    scene.create.backButton->Press();
    Settle(t);
    EXPECT_EQ(Shown(), "create");
    EXPECT_EQ(create.state, State::Capturing);
    EXPECT_TRUE(fakes.camera.IsPlaying());

    t.host.FileDropped("/photos/sea.png");
    Settle(t);
    create.Process();
    for (int i = 0; i < 30000 && create.worker; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      t.Frames(1);
    }
    Settle(t);
    EXPECT_EQ(Shown(), "game");
    ASSERT_TRUE(gc.State().ActivePictureInfo);
    EXPECT_EQ(gc.State().ActivePictureInfo->Id(), "custom_1");
    // Back from a created picture: the create screen, not a list.
    scene.game.backButton->Press();
    Settle(t);
    EXPECT_EQ(Shown(), "create");
    EXPECT_TRUE(scene.menus.navigator->place().isCreate());
    EXPECT_EQ(create.state, State::Capturing);
  }
  {
    TestHost t;
    Start(t);
    UIController& menus = *scene.menus.menus;
    menus.lists().UpdateMyWorksPictureInfos();
    std::vector<std::string> ids;
    for (PictureInformation* p : menus.lists().ProgressedPictures()) ids.push_back(p->Id());
    EXPECT_EQ(ids, std::vector<std::string>{"custom_1"});
  }
}

// What was said about a file that is no picture goes once a good photo is
// dropped: it must not stay over that photo's preview.
TEST_F(CreateFlowTest, TheUnreadableFileMessageLeavesWithTheNextGoodPhoto) {
  TestHost t;
  Start(t);
  CreatePictureController& create = *scene.create.controller;
  EnterCreate(t);
  t.host.FileDropped("/photos/notes.txt");
  t.Frames(2);
  Node* message = create.messageBox ? create.messageBox : create.message->node();
  ASSERT_TRUE(message->activeInHierarchy());
  EXPECT_EQ(create.message->text, "That file is not a picture we can read. Try another one.");
  t.host.FileDropped("/photos/sea.png");
  t.Frames(2);
  EXPECT_EQ(create.state, State::Previewing);
  EXPECT_FALSE(message->activeInHierarchy());
}

}  // namespace
}  // namespace tinto
