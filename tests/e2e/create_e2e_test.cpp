// The create screen end to end: in a window on a private X server the
// player goes from the profile to the create tab, drops a file that is no
// picture (and stays on the camera), drops a photo, moves the size slider
// and creates the picture, which opens on the coloring screen; back leads to
// the create screen and from there to the categories overview. After a restart the
// picture is among the profile's pictures in progress and opens again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "tests/support/e2e_harness.h"

namespace tinto {
namespace {

using namespace e2e;

TEST(CreateWindow, APhotoDroppedOnTheCreateScreenBecomesAPictureInProgress) {
  TINTO_E2E_NEEDS_WINDOWS();
  const Scratch scratch("create");
  const fs::path& folder = scratch.path();
  const fs::path data = scratch.data();
  // A 300 x 200 photo: warm on the left, cool on the right.
  auto photo = MakeTexture(300, 200, Color::RGBA8(230, 120, 40));
  for (int y = 0; y < 200; ++y) {
    for (int x = 150; x < 300; ++x) photo->SetPixel(x, y, Color::RGBA8(40, 90, 200));
  }
  SdlImageCodec codec;
  ASSERT_TRUE(codec.EncodePngFile(*photo, (folder / "photo.png").string()));
  scratch.Write("notes.png", "these are notes, not a picture");

  std::ostringstream create;
  create << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\n"
      << "tap @tab_profile\nwait 1\nexpect screen profile\n"
      << "tap @tab_create\nwait 1\nexpect screen create\n"
      << "# a file that is no picture leaves the live camera on\n"
      << "drop " << (folder / "notes.png").string() << "\nwait 0.5\nexpect screen create\n"
      << "drop " << (folder / "photo.png").string() << "\nwait 0.5\n"
      << "# the slider to its right end: the finest picture\n"
      << "drag 540 1370 1000 1370 0.3\nwait 0.3\n"
      << "tap @create_button\nwait 1.5\nexpect screen game\n"
      << "tap @back\nwait 1\nexpect screen create\n"
      << "# a picture made here counts as opened from the overview\n"
      << "tap @create_back\nwait 1\nexpect screen categories\nquit\n";
  const Outcome run = scratch.Play(create.str(), {.args = {"--size", "540x960"}, .mode = Mode::Window}, "create");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // One picture, 100 x 100, numbered 1; the next one will be 2.
  const FileData picture = ReadWholeFile(data / "CustomPictures" / "custom_1.csv");
  ASSERT_TRUE(picture.ok) << picture.error;
  EXPECT_EQ(picture.bytes.rfind("1\ncustom_1\nFalse,0\nFalse,0\n100,100\n", 0), 0u)
      << picture.bytes.substr(0, 60);
  EXPECT_EQ(ReadWholeFile(data / "CustomPictures" / "next_id.txt").bytes, "2");
  EXPECT_FALSE(FileExists(data / "CustomPictures" / "custom_2.csv"));

  const Outcome again = scratch.Play("wait 3\nexpect screen categories\ntap @tab_profile\nwait 1\n"
                                     "tap @tab_in_progress\nwait 1\n"
                                     "tap @in_progress_grid/custom_1\nwait 1\nexpect screen game\nquit\n",
                                     {.mode = Mode::Headless, .leakCheck = false}, "again");
  ASSERT_EQ(again.exitCode, 0) << again.output;
}

// Without a file chooser (a headless run never starts one) the gallery is
// the game's own list of the Pictures folder: the profile takes its picture
// from it, and the create screen its photo.
TEST(CreateHeadless, TheGamesOwnListOfThePicturesFolderGivesTheProfileAndTheCreateScreenTheirPhotos) {
  const Scratch scratch("create_list");
  const fs::path& folder = scratch.path();
  const std::string pictures = scratch.PicturesFolder();
  fs::create_directories(folder / "pictures");
  SdlImageCodec codec;
  ASSERT_TRUE(codec.EncodePngFile(*MakeTexture(120, 90, Color::RGBA8(60, 170, 90)),
                                  (folder / "pictures" / "park.png").string()));
  const fs::path data = scratch.data();
  const Outcome run = scratch.Play("wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\n"
                                   "tap @tab_profile\nwait 1\ntap @avatar\nwait 0.5\ntap @gallery_item_0\nwait 0.5\n"
                                   "expect screen profile\n"
                                   "tap @tab_create\nwait 1\nexpect screen create\n"
                                   "tap @gallery\nwait 0.5\ntap @gallery_item_0\nwait 0.5\n"
                                   "tap @create_button\nwait 1.5\nexpect screen game\nquit\n",
                                   {.mode = Mode::Headless, .env = {pictures}}, "list");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const FileData prefs = ReadWholeFile(data / "prefs.txt");
  EXPECT_NE(prefs.bytes.find("s avatar=" + (folder / "pictures" / "park.png").string()), std::string::npos)
      << prefs.bytes;
  EXPECT_TRUE(FileExists(data / "CustomPictures" / "custom_1.csv"));
}

// A 677-byte JPEG that hides a 65 496 x 65 280 frame behind a 16 x 16 one is
// refused on every way a photo comes in: the gallery list's thumbnails (its
// tile then cannot be picked), the profile picture (stored, and dropped on
// the profile), and a drop on the create screen. Each refusal names the real size, and the game plays on.
TEST(CreateHeadless, AJpegThatHidesAHugeFrameIsRefusedWhereverItComesIn) {
  const Scratch scratch("hidden_frame");
  const fs::path& folder = scratch.path();
  const std::string pictures = scratch.PicturesFolder();
  fs::create_directories(folder / "pictures");
  fs::create_directories(folder / "data");
  const fs::path jpeg = folder / "pictures" / "hidden.jpg";
  fs::copy_file(fs::path(TINTO_SOURCE_DIR) / "tests/platform/gfx/fixtures/hidden_frame.jpg", jpeg);
  const fs::path data = scratch.data();
  std::ostringstream script;
  script << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\n"
      << "tap @tab_profile\nwait 1\nexpect screen profile\n"
      << "# the unreadable photo says so in the list and cannot be picked\n"
      << "tap @avatar\nwait 1\ntap @gallery_item_0\nwait 0.5\ntap @gallery_cancel\nwait 0.5\n"
      << "expect screen profile\n"
      << "drop " << jpeg.string() << "\nwait 0.5\nexpect screen profile\n"
      << "tap @tab_create\nwait 1\nexpect screen create\n"
      << "drop " << jpeg.string() << "\nwait 0.5\nexpect screen create\nquit\n";
  const Outcome run = scratch.Play(script.str(), {.mode = Mode::Headless, .env = {pictures}}, "script");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string output = run.output;
  size_t refusals = 0;
  for (size_t at = output.find("65496 x 65280"); at != std::string::npos; at = output.find("65496 x 65280", at + 1)) {
    ++refusals;
  }
  // The thumbnail, the drops on the profile and on the create screen.
  EXPECT_GE(refusals, 3u) << output;
  // Nothing refused was stored as the profile picture.
  EXPECT_EQ(ReadWholeFile(data / "prefs.txt").bytes.find("s avatar=" + jpeg.string()), std::string::npos);

  // Stored as the profile picture (by an older game, say), it is refused when
  // the profile shows, and the profile shows its default picture.
  scratch.Write("data/prefs.txt", scratch.Read("data/prefs.txt") + "s avatar=" + jpeg.string() + "\n");
  const Outcome again =
      scratch.Play("wait 3\ntap @tab_profile\nwait 1\nexpect screen profile\nquit\n", {.mode = Mode::Headless}, "again");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("65496 x 65280"), std::string::npos) << again.output;
  EXPECT_FALSE(FileExists(data / "CustomPictures" / "custom_1.csv"));
}

// A game killed after a created picture's file was written and before the
// save that records it: at the next start the picture is among the
// profile's pictures in progress, opens, and is recorded from then on.
TEST(CreateHeadless, APictureWrittenJustBeforeAKillIsBackInProgress) {
  const Scratch scratch("unrecorded");
  scratch.ReturningPlayer();
  scratch.Write("data/CustomPictures/custom_7.csv", "1\ncustom_7\nFalse,0\nFalse,0\n2,2\n0,-1\n1,0\n1,0,0\n0,0,1\n");
  scratch.Write("data/CustomPictures/next_id.txt", "8");
  const Outcome run = scratch.Play(
      "wait 3\nexpect screen categories\ntap @tab_profile\nwait 1\n"
      "tap @tab_in_progress\nwait 1\n"
      "tap @in_progress_grid/custom_7\nwait 1\nexpect screen game\nexpect picture custom_7\nquit\n",
      {.mode = Mode::Headless}, "script");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string save = scratch.Read("data/save.json");
  EXPECT_NE(save.find("\"id\":\"custom_7\""), std::string::npos) << save;
}

}  // namespace
}  // namespace tinto
