// The tinto executable: the desktop program's hooks. The scene builder makes
// the first screens (the categories screen); subcommands ("tinto <name> ...") are listed in the table
// below. "--open PICTURE_ID" or the one argument (a catalog id or a picture file) opens that
// picture on the coloring screen; one that does not open fails the run with
// the usage-error status. Everything else lives in platform/sdl/sdl_app.
#include <cctype>
#include <filesystem>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "content/screens/house_video_screen.h"
#include "content/screens/script_answers.h"
#include "content/screens/tinto_scene.h"
#include "create/convert_command.h"
#include "services/timelapse_command.h"
#include "platform/loop/host.h"
#include "platform/store/data_folder.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_init.h"

namespace {

// A PNG or JPEG file, by its name.
bool IsPhotoFile(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) would kill the game at the first write past
  // it; ignored, the write fails like one on a full disk, and the game says so.
  std::signal(SIGXFSZ, SIG_IGN);
  tinto::SdlApp app;
  app.version = TINTO_VERSION;
  app.gameOptionsHelp =
      "  --open PICTURE     open a catalog picture (an id such as food_apple) or a\n"
      "                     picture file straight on the coloring screen\n"
      "  PICTURE            the same as --open PICTURE; a PNG or JPEG photo opens\n"
      "                     on the create screen, to be made into a picture\n";
  // A picture asked for that does not open ends the run at once, and the run
  // fails like a bad option: an empty coloring screen is no success.
  bool openFailed = false;
  app.buildScene = [&app, &openFailed](tinto::Host& host, tinto::AppContext& context) {
    // A photo handed over ("Open with" on an image) goes to the create
    // screen; anything else names a picture.
    const std::string& asked = context.options.open;
    const bool photo = IsPhotoFile(asked);
    const std::string openPicture = photo ? std::string() : asked;
    // A picture asked for opens at once; otherwise the game starts as it
    // always does, with the loader and the start panel.
    const tinto::TintoScene scene = tinto::BuildTintoScene(
        host, {context.contentDir, context.dataFolder.Path(), openPicture, photo ? asked : std::string(),
               context.audio, /*startUp=*/openPicture.empty()});
    // A script's "expect" lines read the screen shown, the popups open and
    // the place flags.
    tinto::World* world = &host.world();
    app.scriptExpect = [world](std::string_view kind, std::string_view expected) {
      return tinto::AnswerScriptExpect(*world, kind, expected);
    };
    if (!scene.openError.empty()) {
      openFailed = true;
      host.RequestQuit();
    }
  };
  app.buildHouseVideo = [](tinto::Host& videoHost, tinto::AppContext& context) {
    tinto::BuildHouseVideo(videoHost, context.contentDir);
  };
  // Each entry: the command's name, one line for --help, and the function
  // that runs it with the arguments after the name.
  app.subcommands = {
      {"convert", "turn photos into picture files (tinto convert --help)",
       [](std::span<const std::string> args) {
         tinto::SdlImageCodec codec;
         return tinto::RunConvertCommand({args.begin(), args.end()}, codec, std::cout, std::cerr,
                                         tinto::FindContentDir());
       }},
      {"timelapse", "write a colored picture's timelapse GIF (tinto timelapse --help)",
       [](std::span<const std::string> args) {
         return tinto::RunTimelapseCommand({args.begin(), args.end()},
                                           {tinto::FindContentDir(), [] { return tinto::DefaultDataDir(); }}, std::cout,
                                           std::cerr);
       }},
  };
  const int exitCode = app.Main(argc, argv);
  return openFailed ? tinto::kExitUsage : exitCode;
}
