// `tinto timelapse`: writes the timelapse GIF of a picture the player has
// colored, from the command line, the same GIF "Save timelapse" saves.
//
//   tinto timelapse PICTURE_ID|FILE [--data-dir DIR] [--out FILE.gif]
//
// The picture is a catalog picture's id, a picture made from a photo (its
// id, found in the data folder), or a picture file; its record comes from
// the saved game in the data folder, which is only read. args are the words
// after "timelapse". Returns 0 when the GIF was written, 1 when it could not
// be (no such picture, nothing colored, an unwritable file), 2 for bad
// options.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tinto {

struct TimelapseCommandPaths {
  std::filesystem::path contentDir;      // holds pictures/catalog.txt
  // The game's data folder, asked for only without --data-dir (finding it
  // may create it).
  std::function<std::filesystem::path()> defaultDataDir;
};

int RunTimelapseCommand(const std::vector<std::string>& args, const TimelapseCommandPaths& paths,
                        std::ostream& out, std::ostream& err);

}  // namespace tinto
