// The tinto executable: the desktop program's hooks. The scene builder makes
// the first screens; subcommands ("tinto <name> ...") are listed in the table
// below. Everything else lives in platform/sdl/sdl_app.
#include <iostream>

#include "create/convert_command.h"
#include "platform/demo/demo_scene.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_image_codec.h"

int main(int argc, char** argv) {
  tinto::SdlApp app;
  app.buildScene = [](tinto::Host& host, tinto::AppContext&) { tinto::BuildDemoScene(host); };
  // Each entry: the command's name, one line for --help, and the function
  // that runs it with the arguments after the name.
  app.subcommands = {
      {"convert", "turn photos into picture files (tinto convert --help)",
       [](std::span<const std::string> args) {
         tinto::SdlImageCodec codec;
         return tinto::RunConvertCommand({args.begin(), args.end()}, codec, std::cout, std::cerr);
       }},
  };
  return app.Main(argc, argv);
}
