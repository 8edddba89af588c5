// The services in the real tinto program, scripted: a first start (loader,
// agreement, logo) and a second that skips the agreement; a finished picture
// saved into a temporary Pictures folder and shared; the music popup playing
// a track (headless, where the silent audio device lists what plays); and a
// power-up video from the "+" offer to the "x3" popup. The other runs go in
// a window on Xvfb when the machine has it (xvfb-run), else headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

constexpr Color kRed = Color::RGBA8(232, 56, 84);

class ServicesRun : public ::testing::Test {
 protected:
  ServicesRun() {
    folder_ = fs::temp_directory_path() /
              ("tinto_e2e_services_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "config");
    // The Pictures folder the desktop's gallery saves into.
    std::ofstream(folder_ / "config" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (folder_ / "pictures").string() << "\"\n";
  }
  ~ServicesRun() override { fs::remove_all(folder_); }

  std::string Shot(const std::string& name) const { return (folder_ / name).string(); }

  // Runs the script; the run's log is returned. A headless run plays its
  // sounds on the silent device, which lists them in the log.
  std::string Run(const std::string& script, const std::string& args = "", bool headless = false,
                  const std::string& extraEnv = "") {
    std::ofstream(folder_ / "script.txt") << script;
    const bool xvfb = !headless && std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    // A window run's leak check is off, as in the other window runs: on a
    // loaded machine it now and then finds a block allocated by code that
    // no library loaded at exit holds, which no suppression can name, and
    // aborts the run. The headless runs keep their leak checks.
    const std::string env = extraEnv + (xvfb ? " ASAN_OPTIONS=detect_leaks=0" : "") +
                            " SDL_AUDIODRIVER=dummy TINTO_LOG=debug "
                            "XDG_CONFIG_HOME=" + (folder_ / "config").string() + " ";
    const std::string command = env + (xvfb ? "xvfb-run -a -s '-screen 0 1080x1920x24' " : "") +
                                TINTO_PROGRAM + std::string(xvfb ? " --size 1080x1920" : " --headless") +
                                " --data-dir " + (folder_ / "data").string() + " " + args +
                                " --script " + (folder_ / "script.txt").string() + " > " +
                                (folder_ / "run.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const FileData log = ReadWholeFile(folder_ / "run.log");
    EXPECT_EQ(status, 0) << command << "\n" << log.bytes;
    return log.bytes;
  }

  TexturePtr Read(const std::string& path) {
    ImageDecodeResult image = codec_.DecodeFile(path);
    EXPECT_TRUE(image) << path << ": " << image.message;
    return image.texture;
  }

  // A 16 x 16 picture of one red color with a white border, to be finished
  // with a single wand.
  std::string PictureFile() const {
    const fs::path path = folder_ / "red.csv";
    std::ostringstream text;
    text << "1\ne2e_red\nFalse,0\nFalse,0\n16,16\n";
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) text << (x ? "," : "") << 0;
      text << "\n";
    }
    text << kRed.r << "," << kRed.g << "," << kRed.b << "\n";
    std::ofstream(path) << text.str();
    return path.string();
  }

  fs::path folder_;
  SdlImageCodec codec_;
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
  const FileData prefs = ReadWholeFile(folder_ / "data" / "prefs.txt");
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
  const std::string log = Run(script, "--open " + PictureFile());

  const fs::path saved = folder_ / "pictures" / "Tinto" / "Tinto.png";
  ASSERT_TRUE(fs::exists(saved)) << log;
  EXPECT_NE(log.find("toast: Saved to "), std::string::npos) << log;
  const fs::path shared = folder_ / "data" / "images" / "share_image.png";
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
  const FileData gif = ReadWholeFile(folder_ / "pictures" / "Tinto" / "Tinto timelapse.gif");
  ASSERT_TRUE(gif.ok) << log;
  EXPECT_EQ(gif.bytes.substr(0, 6), "GIF89a");
}

TEST_F(ServicesRun, TheMusicPopupPlaysATrack) {
  const std::string script = std::string("wait 0.5\nexpect screen game\n") + kMusic + "wait 0.5\ntap 540 800\nwait 0.5\n" +
                             "screenshot " + Shot("music.png") + "\nquit\n";
  const std::string log = Run(script, "--open food_apple", /*headless=*/true);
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
  const std::string log = Run(script, "--open food_apple");
  EXPECT_NE(log.find("house video: closed after"), std::string::npos) << log;
  const FileData saved = ReadWholeFile(folder_ / "data" / "save.json");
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
  Run(script, "--open " + PictureFile(), /*headless=*/true);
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
  Run(camera, "--open " + PictureFile(), /*headless=*/true, "TINTO_REFUSE_PERMISSIONS=camera");
  std::string storage =
      "wait 0.5\ntap 540 1544\ntap 540 765\nwait 2.5\nexpect popup level_complete_popup\n"
      "tap @level_complete_popup/save\nwait 0.6\nexpect popup permissions_popup_storage\n"
      "screenshot " + Shot("storage.png") + "\ntap @permissions_popup_storage/close\nwait 0.6\n"
      "expect popup level_complete_popup\nquit\n";
  Run(storage, "--open " + PictureFile(), /*headless=*/true, "TINTO_REFUSE_PERMISSIONS=storage");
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
