// The create screen end to end: in a window on a private X server the
// player goes from the profile to the create tab, drops a file that is no
// picture (and stays on the camera), drops a photo, moves the size slider
// and creates the picture, which opens on the coloring screen; back leads to
// the create screen and from there to the categories overview. After a restart the
// picture is among the profile's pictures in progress and opens again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(CreateWindow, APhotoDroppedOnTheCreateScreenBecomesAPictureInProgress) {
  if (Shell("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path folder =
      fs::temp_directory_path() / ("tinto_e2e_create_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path data = folder / "data";
  // A 300 x 200 photo: warm on the left, cool on the right.
  auto photo = MakeTexture(300, 200, Color::RGBA8(230, 120, 40));
  for (int y = 0; y < 200; ++y) {
    for (int x = 150; x < 300; ++x) photo->SetPixel(x, y, Color::RGBA8(40, 90, 200));
  }
  SdlImageCodec codec;
  ASSERT_TRUE(codec.EncodePngFile(*photo, (folder / "photo.png").string()));
  std::ofstream(folder / "notes.png") << "these are notes, not a picture";

  std::ofstream(folder / "create.txt")
      << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\n"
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
  const std::string program = TINTO_PROGRAM;
  // The X and D-Bus client libraries keep a few allocations until exit.
  const std::string env = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ";
  const std::string log = " > " + (folder / "run.log").string() + " 2>&1";
  const std::string xvfb = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
  ASSERT_EQ(Shell(env + xvfb + program + " --size 540x960 --data-dir " + data.string() +
                  " --script " + (folder / "create.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;

  // One picture, 100 x 100, numbered 1; the next one will be 2.
  const FileData picture = ReadWholeFile(data / "CustomPictures" / "custom_1.csv");
  ASSERT_TRUE(picture.ok) << picture.error;
  EXPECT_EQ(picture.bytes.rfind("1\ncustom_1\nFalse,0\nFalse,0\n100,100\n", 0), 0u)
      << picture.bytes.substr(0, 60);
  EXPECT_EQ(ReadWholeFile(data / "CustomPictures" / "next_id.txt").bytes, "2");
  EXPECT_FALSE(FileExists(data / "CustomPictures" / "custom_2.csv"));

  std::ofstream(folder / "again.txt")
      << "wait 3\nexpect screen categories\ntap @tab_profile\nwait 1\n"
      << "tap @tab_in_progress\nwait 1\n"
      << "tap @in_progress_grid/custom_1\nwait 1\nexpect screen game\nquit\n";
  ASSERT_EQ(Shell(env + program + " --headless --data-dir " + data.string() + " --script " +
                  (folder / "again.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;
  // A failed run keeps its files and log to look at.
  if (!HasFailure()) fs::remove_all(folder);
}

// Without a file chooser (a headless run never starts one) the gallery is
// the game's own list of the Pictures folder: the profile takes its picture
// from it, and the create screen its photo.
TEST(CreateHeadless, TheGamesOwnListOfThePicturesFolderGivesTheProfileAndTheCreateScreenTheirPhotos) {
  const fs::path folder =
      fs::temp_directory_path() / ("tinto_e2e_create_list_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "config");
  fs::create_directories(folder / "pictures");
  std::ofstream(folder / "config" / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"" << (folder / "pictures").string() << "\"\n";
  SdlImageCodec codec;
  ASSERT_TRUE(codec.EncodePngFile(*MakeTexture(120, 90, Color::RGBA8(60, 170, 90)),
                                  (folder / "pictures" / "park.png").string()));
  const fs::path data = folder / "data";
  std::ofstream(folder / "list.txt")
      << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\n"
      << "tap @tab_profile\nwait 1\ntap @avatar\nwait 0.5\ntap @gallery_item_0\nwait 0.5\n"
      << "expect screen profile\n"
      << "tap @tab_create\nwait 1\nexpect screen create\n"
      << "tap @gallery\nwait 0.5\ntap @gallery_item_0\nwait 0.5\n"
      << "tap @create_button\nwait 1.5\nexpect screen game\nquit\n";
  const std::string log = " > " + (folder / "run.log").string() + " 2>&1";
  ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (folder / "config").string() + " " +
                  TINTO_PROGRAM + " --headless --data-dir " + data.string() + " --script " +
                  (folder / "list.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;
  const FileData prefs = ReadWholeFile(data / "prefs.txt");
  EXPECT_NE(prefs.bytes.find("s avatar=" + (folder / "pictures" / "park.png").string()), std::string::npos)
      << prefs.bytes;
  EXPECT_TRUE(FileExists(data / "CustomPictures" / "custom_1.csv"));
  if (!HasFailure()) fs::remove_all(folder);
}

// A 677-byte JPEG that hides a 65 496 x 65 280 frame behind a 16 x 16 one is
// refused on every way a photo comes in: the gallery list's thumbnails (its
// tile then cannot be picked), the profile picture (stored, and dropped on
// the profile), and a drop on the create screen. Each refusal names the real size, and the game plays on.
TEST(CreateHeadless, AJpegThatHidesAHugeFrameIsRefusedWhereverItComesIn) {
  const fs::path folder =
      fs::temp_directory_path() / ("tinto_e2e_hidden_frame_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "config");
  fs::create_directories(folder / "pictures");
  fs::create_directories(folder / "data");
  std::ofstream(folder / "config" / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"" << (folder / "pictures").string() << "\"\n";
  const fs::path jpeg = folder / "pictures" / "hidden.jpg";
  fs::copy_file(fs::path(TINTO_SOURCE_DIR) / "tests/platform/gfx/fixtures/hidden_frame.jpg", jpeg);
  const fs::path data = folder / "data";
  std::ofstream(folder / "script.txt")
      << "wait 1.5\ntap @accept\nwait 3.5\ntap @tutorial_skip\nwait 0.5\n"
      << "tap @tab_profile\nwait 1\nexpect screen profile\n"
      << "# the unreadable photo says so in the list and cannot be picked\n"
      << "tap @avatar\nwait 1\ntap @gallery_item_0\nwait 0.5\ntap @gallery_cancel\nwait 0.5\n"
      << "expect screen profile\n"
      << "drop " << jpeg.string() << "\nwait 0.5\nexpect screen profile\n"
      << "tap @tab_create\nwait 1\nexpect screen create\n"
      << "drop " << jpeg.string() << "\nwait 0.5\nexpect screen create\nquit\n";
  const std::string log = " > " + (folder / "run.log").string() + " 2>&1";
  ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=" + (folder / "config").string() + " " +
                  TINTO_PROGRAM + " --headless --data-dir " + data.string() + " --script " +
                  (folder / "script.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;
  const std::string output = ReadWholeFile(folder / "run.log").bytes;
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
  std::ofstream(data / "prefs.txt", std::ios::app) << "s avatar=" << jpeg.string() << "\n";
  std::ofstream(folder / "again.txt") << "wait 3\ntap @tab_profile\nwait 1\nexpect screen profile\nquit\n";
  ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy " + std::string(TINTO_PROGRAM) + " --headless --data-dir " + data.string() +
                  " --script " + (folder / "again.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;
  EXPECT_NE(ReadWholeFile(folder / "run.log").bytes.find("65496 x 65280"), std::string::npos)
      << ReadWholeFile(folder / "run.log").bytes;
  EXPECT_FALSE(FileExists(data / "CustomPictures" / "custom_1.csv"));
  if (!HasFailure()) fs::remove_all(folder);
}

// A game killed after a created picture's file was written and before the
// save that records it: at the next start the picture is among the
// profile's pictures in progress, opens, and is recorded from then on.
TEST(CreateHeadless, APictureWrittenJustBeforeAKillIsBackInProgress) {
  const fs::path folder =
      fs::temp_directory_path() / ("tinto_e2e_unrecorded_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const fs::path data = folder / "data";
  fs::create_directories(data / "CustomPictures");
  std::ofstream(data / "prefs.txt") << "# Tinto preferences\ni FirstLaunch=10\ni Agreement=1\ni Tutorial=1\n";
  std::ofstream(data / "CustomPictures" / "custom_7.csv")
      << "1\ncustom_7\nFalse,0\nFalse,0\n2,2\n0,-1\n1,0\n1,0,0\n0,0,1\n";
  std::ofstream(data / "CustomPictures" / "next_id.txt") << "8";
  std::ofstream(folder / "script.txt")
      << "wait 3\nexpect screen categories\ntap @tab_profile\nwait 1\n"
      << "tap @tab_in_progress\nwait 1\n"
      << "tap @in_progress_grid/custom_7\nwait 1\nexpect screen game\nexpect picture custom_7\nquit\n";
  const std::string log = " > " + (folder / "run.log").string() + " 2>&1";
  ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy " + std::string(TINTO_PROGRAM) + " --headless --data-dir " + data.string() +
                  " --script " + (folder / "script.txt").string() + log),
            0)
      << ReadWholeFile((folder / "run.log").string()).bytes;
  const FileData save = ReadWholeFile(data / "save.json");
  EXPECT_NE(save.bytes.find("\"id\":\"custom_7\""), std::string::npos) << save.bytes;
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
}  // namespace tinto
