// The services in the real tinto program, scripted: a first start (loader,
// agreement, logo) and a second that skips the agreement; a finished picture
// saved into a temporary Pictures folder and shared; the music popup playing
// a track (headless, where the silent audio device lists what plays); and a
// power-up video from the "+" offer to the "x3" popup. The other runs go in
// a window on Xvfb when the machine has it, else headless.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

constexpr Color kRed = Color::RGBA8(232, 56, 84);

class ServicesRun : public ::testing::Test {
 protected:
  ServicesRun()
      : folder_(std::string("services_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
        // The Pictures folder the desktop's gallery saves into.
        pictures_(folder_.PicturesFolder()) {}

  std::string Shot(const std::string& name) const { return folder_ / name; }

  // Runs the script, in a window where the machine can open one; the run's
  // log is returned. A headless run plays its sounds on the silent device,
  // which lists them in the log.
  std::string Run(const std::string& script, std::vector<std::string> args = {}, bool headless = false,
                  const std::string& extraEnv = "") {
    const bool window = !headless && CanOpenWindows();
    if (window) args.insert(args.begin(), {"--size", "1080x1920"});
    Launch launch{.args = std::move(args),
                  .mode = window ? Mode::Window : Mode::Headless,
                  .env = {"TINTO_LOG=debug", pictures_},
                  .screen = "1080x1920x24"};
    if (!extraEnv.empty()) launch.env.push_back(extraEnv);
    const Outcome run = folder_.Play(script, launch, "script");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return run.output;
  }

  TexturePtr Read(const std::string& path) { return folder_.Image(path); }

  // A 16 x 16 picture of one red color with a white border, to be finished
  // with a single wand.
  std::string PictureFile() const {
    std::ostringstream text;
    text << "1\ne2e_red\nFalse,0\nFalse,0\n16,16\n";
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) text << (x ? "," : "") << 0;
      text << "\n";
    }
    text << kRed.r << "," << kRed.g << "," << kRed.b << "\n";
    folder_.Write("red.csv", text.str());
    return folder_ / "red.csv";
  }

  const fs::path& folder() const { return folder_.path(); }

  Scratch folder_;
  std::string pictures_;
};

// The agreement's accept button, the music button and the bomb, in the
// script's y-down units.
constexpr const char* kAccept = "tap 540 1290\n";
constexpr const char* kMusic = "tap 976 80\n";
constexpr const char* kBomb = "tap 270 1544\n";

TEST_F(ServicesRun, TheFirstStartShowsTheAgreementOnceAndTheLogo) {
  const std::string script = std::string("wait 0.5\nscreenshot ") + Shot("loader.png") +
                             "\nwait 1.0\nscreenshot " + Shot("agreement.png") + "\n" + kAccept +
                             "wait 1.2\nscreenshot " + Shot("logo.png") + "\nwait 1.5\nquit\n";
  Run(script);
  const FileData prefs = ReadWholeFile(folder() / "data" / "prefs.txt");
  EXPECT_NE(prefs.bytes.find("Agreement=1\n"), std::string::npos) << prefs.bytes;
  const TexturePtr loader = Read(Shot("loader.png"));
  const TexturePtr agreement = Read(Shot("agreement.png"));
  const TexturePtr logo = Read(Shot("logo.png"));
  ASSERT_TRUE(loader && agreement && logo);
  // The loader is the accent color; the agreement dims the start panel
  // around its white card; the logo stands on white.
  EXPECT_NEAR(loader->GetPixel(40, 40).b, 242.0f / 255.0f, 0.02f);
  EXPECT_LT(agreement->GetPixel(40, 40).r, 0.7f);
  EXPECT_GT(agreement->GetPixel(540, 960).r, 0.95f);
  EXPECT_GT(logo->GetPixel(40, 40).r, 0.95f);

  // The second start goes from the loader straight to the logo.
  Run(std::string("wait 2.0\nscreenshot ") + Shot("second.png") + "\nquit\n");
  const TexturePtr second = Read(Shot("second.png"));
  ASSERT_TRUE(second);
  EXPECT_GT(second->GetPixel(40, 40).r, 0.95f);
  EXPECT_GT(second->GetPixel(540, 960).r, 0.95f);
}

TEST_F(ServicesRun, AFinishedPictureIsSavedIntoThePicturesFolderAndShared) {
  // The wand colors the whole picture; the level-complete popup follows.
  std::string script = "wait 0.5\ntap 540 1544\ntap 540 765\nwait 2.5\nexpect popup level_complete_popup\n";
  script += "tap @level_complete_popup/save\nwait 0.3\ntap @level_complete_popup/share\nwait 0.3\n";
  script += "tap @level_complete_popup/save_timelapse\nwait 0.3\nscreenshot " + Shot("popup.png") +
            "\nexpect popup level_complete_popup\nquit\n";
  const std::string log = Run(script, {"--open", PictureFile()});

  const fs::path saved = folder() / "pictures" / "Tinto" / "Tinto.png";
  ASSERT_TRUE(fs::exists(saved)) << log;
  EXPECT_NE(log.find("toast: Saved to "), std::string::npos) << log;
  const fs::path shared = folder() / "data" / "images" / "share_image.png";
  EXPECT_TRUE(fs::exists(shared));
  EXPECT_NE(log.find("share: would open " + shared.string()), std::string::npos) << log;

  // The framed image: the lilac frame, the white panel, the picture raised
  // above the middle, 16 cells of 56 pixels each.
  const TexturePtr image = Read(saved.string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 1600);
  EXPECT_EQ(image->height(), 1800);
  EXPECT_EQ(image->GetPixel32(5, 900), 0xfffdeff0u);                  // frame (240, 239, 253)
  EXPECT_EQ(image->GetPixel32(330, 900), 0xffffffffu);                // panel
  const Color middle = image->GetPixel(800, 940);
  EXPECT_NEAR(middle.r, kRed.r, 0.01f);
  EXPECT_NEAR(middle.g, kRed.g, 0.01f);
  EXPECT_EQ(image->GetPixel32(800 - 449, 940), 0xffffffffu);          // just left of the picture
  EXPECT_NEAR(image->GetPixel(800 - 448, 940).r, kRed.r, 0.01f);

  // The timelapse lands beside it: a GIF of the uncolored picture and the
  // wand's one frame.
  const FileData gif = ReadWholeFile(folder() / "pictures" / "Tinto" / "Tinto timelapse.gif");
  ASSERT_TRUE(gif.ok) << log;
  EXPECT_EQ(gif.bytes.substr(0, 6), "GIF89a");
}

TEST_F(ServicesRun, TheMusicPopupPlaysATrack) {
  const std::string script = std::string("wait 0.5\nexpect screen game\n") + kMusic + "wait 0.5\ntap 540 800\nwait 0.5\n" +
                             "screenshot " + Shot("music.png") + "\nquit\n";
  const std::string log = Run(script, {"--open", "food_apple"}, /*headless=*/true);
  EXPECT_NE(log.find("audio: music plays dream, looping"), std::string::npos) << log;
}

TEST_F(ServicesRun, AnEmptyPowerUpOffersAVideoThatGivesThreeMore) {
  std::string script = "wait 0.5\n";
  for (const char* cell : {"tap 540 765\n", "tap 400 600\n", "tap 700 900\n"}) {
    script += std::string(kBomb) + cell + "wait 0.3\n";
  }
  script += std::string(kBomb) + "wait 0.6\nexpect popup watch_video_bombs\nscreenshot " + Shot("offer.png") + "\n";
  script += "tap 540 1152\nwait 3.0\nexpect popup none\nscreenshot " + Shot("video.png") + "\nwait 3.0\n";
  script += "tap 947 103\nwait 0.8\nexpect popup bonus_bombs\nscreenshot " + Shot("bonus.png") + "\nquit\n";
  const std::string log = Run(script, {"--open", "food_apple"});
  EXPECT_NE(log.find("house video: closed after"), std::string::npos) << log;
  const FileData saved = ReadWholeFile(folder() / "data" / "save.json");
  EXPECT_NE(saved.bytes.find("\"bombs\":3,"), std::string::npos) << saved.bytes;

  const TexturePtr video = Read(Shot("video.png"));
  const TexturePtr bonus = Read(Shot("bonus.png"));
  ASSERT_TRUE(video && bonus);
  // The video fills the window with the accent color; the popup's card is white.
  EXPECT_NEAR(video->GetPixel(20, 960).b, 242.0f / 255.0f, 0.02f);
  EXPECT_GT(bonus->GetPixel(540, 1200).r, 0.95f);
  EXPECT_LT(bonus->GetPixel(20, 1200).r, 0.8f);
}

// The popups' way through the menus, asserted at every step: a finished
// picture's popup, Continue to the profile, the finished picture opened
// again from Done, back to the overview, where the back key does nothing.
TEST_F(ServicesRun, TheLevelCompletePopupLeadsToTheProfileAndTheBackKeyStopsAtTheOverview) {
  std::string script =
      "wait 0.5\nexpect screen game\nexpect flag isSound\ntap 540 1544\ntap 540 765\nwait 2.5\n"
      "expect popup level_complete_popup\nwait 2\nscreenshot " + Shot("level_complete.png") + "\n"
      "tap @level_complete_popup/continue\nwait 1\nexpect popup none\nexpect screen profile\n"
      "expect flag isProfile\ntap @tab_done\nwait 0.5\ntap @done_grid/e2e_red\nwait 1\n"
      "expect screen game\nexpect flag isSound\nkey Escape\nwait 0.5\nexpect screen game\n"
      "tap @GameScreen/back\nwait 1\nexpect screen categories\nexpect flag isCategory\n"
      "key Escape\nwait 0.5\nexpect screen categories\nexpect flag isCategory\nquit\n";
  Run(script, {"--open", PictureFile()}, /*headless=*/true);
  const TexturePtr popup = Read(Shot("level_complete.png"));
  ASSERT_TRUE(popup);
}

// Each missing permission opens its popup; OK goes back to where the
// player was.
TEST_F(ServicesRun, ARefusedPermissionOpensItsPopup) {
  std::string camera =
      "wait 0.5\ntap @GameScreen/back\nwait 1\nexpect screen categories\ntap @tab_create\n"
      "wait 0.6\nexpect popup permissions_popup_camera\nscreenshot " + Shot("camera.png") + "\n"
      "tap @permissions_popup_camera/ok\nwait 0.6\nexpect popup none\nexpect screen categories\n"
      "expect flag isCategory\nquit\n";
  Run(camera, {"--open", PictureFile()}, /*headless=*/true, "TINTO_REFUSE_PERMISSIONS=camera");
  std::string storage =
      "wait 0.5\ntap 540 1544\ntap 540 765\nwait 2.5\nexpect popup level_complete_popup\n"
      "tap @level_complete_popup/save\nwait 0.6\nexpect popup permissions_popup_storage\n"
      "screenshot " + Shot("storage.png") + "\ntap @permissions_popup_storage/close\nwait 0.6\n"
      "expect popup level_complete_popup\nquit\n";
  Run(storage, {"--open", PictureFile()}, /*headless=*/true, "TINTO_REFUSE_PERMISSIONS=storage");
  for (const char* shot : {"camera.png", "storage.png"}) {
    const TexturePtr image = Read(Shot(shot));
    ASSERT_TRUE(image) << shot;
    // The card's white in the middle, the dimmed backdrop at the edge.
    EXPECT_GT(image->GetPixel(540, 960).r, 0.95f) << shot;
    EXPECT_LT(image->GetPixel(20, 960).r, 0.8f) << shot;
  }
}

}  // namespace
}  // namespace tinto
