// The desktop install: `cmake --install` into a temporary prefix puts the
// program, the content, the menu entry and the icon in their places, and the
// installed program, started from there, reads the installed content and
// shows the categories screen.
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

TEST(Install, TheInstalledProgramFindsItsContentAndShowsTheCategories) {
  const fs::path folder = fs::temp_directory_path() / ("tinto_install_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const fs::path prefix = folder / "prefix";
  const std::string install = std::string(TINTO_CMAKE) + " --install " + TINTO_BINARY_DIR + " --prefix " +
                              prefix.string() + " > " + (folder / "install.log").string() + " 2>&1";
  fs::create_directories(folder);
  ASSERT_EQ(std::system(install.c_str()), 0) << ReadWholeFile(folder / "install.log").bytes;

  const fs::path program = prefix / "bin" / "tinto";
  const fs::path content = prefix / "share" / "tinto" / "content";
  EXPECT_TRUE(fs::exists(program));
  EXPECT_TRUE(fs::exists(content / "assets" / "fonts" / "NotoSans-Regular.ttf"));
  EXPECT_TRUE(fs::exists(content / "pictures" / "catalog.txt"));
  EXPECT_TRUE(fs::exists(content / "pictures" / "food" / "food_apple.csv"));
  const std::string entry = ReadWholeFile(prefix / "share" / "applications" / "tinto.desktop").bytes;
  EXPECT_NE(entry.find("Exec=tinto\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Icon=tinto\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Categories=Game;"), std::string::npos) << entry;
  SdlImageCodec codec;
  const ImageDecodeResult icon = codec.DecodeFile((prefix / "share/icons/hicolor/256x256/apps/tinto.png").string());
  ASSERT_TRUE(icon) << icon.message;
  EXPECT_EQ(icon.texture->width(), 256);
  EXPECT_EQ(icon.texture->height(), 256);

  // A first start: the agreement accepted, the tutorial skipped, then the
  // categories screen.
  std::ofstream(folder / "start.txt")
      << "wait 1.5\ntap 540 1290\nwait 2.5\ntap @tutorial_skip\nwait 0.5\nexpect screen categories\n";
  const fs::path shot = folder / "categories.png";
  const std::string run = "SDL_AUDIODRIVER=dummy TINTO_LOG=debug " + program.string() + " --data-dir " +
                          (folder / "data").string() + " --script " + (folder / "start.txt").string() +
                          " --screenshot " + shot.string() + " > " + (folder / "run.log").string() + " 2>&1";
  const int status = std::system(run.c_str());
  const std::string log = ReadWholeFile(folder / "run.log").bytes;
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(log.find("content from " + content.string() + "\n"), std::string::npos) << log;
  const ImageDecodeResult screen = codec.DecodeFile(shot.string());
  ASSERT_TRUE(screen) << screen.message;
  // The daily header's Play button in the accent color (94, 113, 242); the
  // bottom bar's white.
  const Color play = screen.texture->GetPixel(490, 1920 - 501);
  EXPECT_NEAR(play.r, 94.0f / 255.0f, 0.02f);
  EXPECT_NEAR(play.b, 242.0f / 255.0f, 0.02f);
  EXPECT_GT(screen.texture->GetPixel(540, 10).r, 0.95f);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tinto
