// The desktop install: `cmake --install` into a temporary prefix puts the
// program, the content, the licence, the menu entry, the metainfo, the icons
// and the man page in their places (the desktop's validators pass them), and the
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
  // The licence of the game, and the Apache text the emoji-derived pictures
  // and icons come under, beside them.
  EXPECT_NE(ReadWholeFile(prefix / "share" / "doc" / "tinto" / "LICENSE").bytes.find("Apache License"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(prefix / "share" / "doc" / "tinto" / "CHANGELOG.md"));
  const std::string apache = ReadWholeFile(content / "assets" / "LICENSE-Apache-2.0.txt").bytes;
  EXPECT_NE(apache.find("TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION"), std::string::npos);
  EXPECT_NE(ReadWholeFile(content / "assets" / "NOTICE").bytes.find("LICENSE-Apache-2.0.txt"), std::string::npos);
#ifndef TINTO_SANITIZED
  // The program finds its content from where it is installed, not from the
  // folder it was built in. (The sanitizers' own reports name the source
  // files, so a sanitized build is checked by test.sh's release build.)
  EXPECT_EQ(ReadWholeFile(program, 512u << 20).bytes.find(TINTO_SOURCE_DIR "/"), std::string::npos);
#endif
  // The desktop's metadata, under the game's one id, checked by the
  // desktop's own validators.
  const fs::path share = prefix / "share";
  const fs::path desktopFile = share / "applications" / "io.github.tinto.Tinto.desktop";
  const std::string entry = ReadWholeFile(desktopFile).bytes;
  EXPECT_NE(entry.find("Exec=tinto %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Icon=io.github.tinto.Tinto\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=image/png;image/jpeg;"), std::string::npos) << entry;
  EXPECT_NE(entry.find("StartupWMClass=io.github.tinto.Tinto\n"), std::string::npos) << entry;
  // SDL sends no startup notification; the entry promises none.
  EXPECT_EQ(entry.find("StartupNotify=true"), std::string::npos) << entry;
  const std::string validate = "desktop-file-validate " + desktopFile.string() + " > " +
                               (folder / "validate.log").string() + " 2>&1";
  EXPECT_EQ(std::system(validate.c_str()), 0)
      << ReadWholeFile(folder / "validate.log").bytes << " (desktop-file-utils, installed by scripts/deps.sh)";
  const fs::path metainfo = share / "metainfo" / "io.github.tinto.Tinto.metainfo.xml";
  const std::string appstream = "appstreamcli validate --no-net " + metainfo.string() + " > " +
                                (folder / "appstream.log").string() + " 2>&1";
  EXPECT_EQ(std::system(appstream.c_str()), 0)
      << ReadWholeFile(folder / "appstream.log").bytes << " (appstream, installed by scripts/deps.sh)";
  EXPECT_NE(ReadWholeFile(metainfo).bytes.find(std::string("<release version=\"") + TINTO_VERSION), std::string::npos);
  SdlImageCodec codec;
  for (int size : {16, 32, 48, 64, 128, 256, 512}) {
    const std::string side = std::to_string(size);
    const ImageDecodeResult icon =
        codec.DecodeFile((share / "icons/hicolor" / (side + "x" + side) / "apps/io.github.tinto.Tinto.png").string());
    ASSERT_TRUE(icon) << icon.message;
    EXPECT_EQ(icon.texture->width(), size);
    EXPECT_EQ(icon.texture->height(), size);
  }
  EXPECT_NE(ReadWholeFile(share / "icons/hicolor/scalable/apps/io.github.tinto.Tinto.svg").bytes.find("<svg"),
            std::string::npos);
  // The man page names every option --help lists.
  const std::string manual = ReadWholeFile(share / "man" / "man6" / "tinto.6").bytes;
  ASSERT_FALSE(manual.empty());
  const std::string help = "SDL_AUDIODRIVER=dummy " + program.string() + " --help > " + (folder / "help.txt").string();
  ASSERT_EQ(std::system(help.c_str()), 0);
  const std::string helpText = ReadWholeFile(folder / "help.txt").bytes;
  for (size_t at = helpText.find("\n  --"); at != std::string::npos; at = helpText.find("\n  --", at + 1)) {
    std::string option = helpText.substr(at + 3, helpText.find_first_of(" ,\n", at + 3) - (at + 3));
    std::string escaped;
    for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(escaped), std::string::npos) << option << " is not in the man page";
  }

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
