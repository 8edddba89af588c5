// The timelapse command: options, the picture looked up by id or read from
// a file, its record read from the saved game, and the GIF written.
#include "services/timelapse_command.h"

#include "platform/core/option_reader.h"

#include <memory>
#include <optional>

#include "model/catalog.h"
#include "model/game_state.h"
#include "model/picture_information.h"
#include "model/save_file_scan.h"
#include "platform/json/json.h"
#include "platform/store/files.h"
#include "services/timelapse_gif.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

// Turns one command line into a GIF on disk, in a single pass that stops at the first problem. The
// options settle the picture and the data folder; the picture's text comes from a path or an id,
// is parsed, and takes its coloring from a record of save.json before TimelapseWriter encodes it.
// The picture has to be loaded before the record is looked up, because its id selects the record.
// Bad options return 2 and later failures return 1, with messages on err; the help and the result
// line go to out.
constexpr const char* kUsage =
    "usage: tinto timelapse PICTURE_ID|FILE [--data-dir DIR] [--out FILE.gif]\n"
    "Writes the timelapse of a picture as an animated GIF: the picture coloring\n"
    "itself cell by cell in the order it was colored, at most 6 seconds long.\n"
    "  PICTURE_ID      a catalog picture (such as food_apple) or a picture made\n"
    "                  from a photo; FILE, a picture file\n"
    "  --data-dir DIR  the game's data folder whose saved game holds the\n"
    "                  coloring (default: the game's own folder)\n"
    "  --out FILE.gif  the GIF to write (default: PICTURE_ID.gif in the current\n"
    "                  folder)\n";

constexpr uint64_t kMaxPictureFileBytes = 64ull * 1024 * 1024;

// dataDir and out stay unset when not given, so the command works out a default only when it needs
// one.
struct Options {
  std::string picture;
  std::optional<fs::path> dataDir;
  std::optional<fs::path> out;
  bool help = false;
};

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options) {
  OptionReader reader(args);
  std::string error;
  while (reader.Next()) {
    const std::string word = reader.name();
    if (reader.positional()) {
      if (!options.picture.empty()) return "one picture at a time, not \"" + word + "\" as well";
      options.picture = word;
      continue;
    }
    if (word == "--help" || word == "-h") {
      if (!reader.NoValue(error)) return error;
      options.help = true;
      continue;
    }
    if (word != "--data-dir" && word != "--out") return "unknown option " + word;
    std::string value;
    if (!reader.Value(value, error)) return error;
    if (value.empty()) return word + " needs a value";
    if (word == "--data-dir") {
      options.dataDir = value;
    } else if (word == "--out") {
      options.out = value;
    } else {
      return "unknown option " + word;
    }
  }
  if (options.help) return std::nullopt;
  if (options.picture.empty()) return "no picture given";
  if (options.out && options.out->extension() != ".gif") {
    return "--out must name a .gif file, not \"" + options.out->string() + "\"";
  }
  return std::nullopt;
}

// The picture file text of an id: the catalog's, else a picture made from a photo.
std::optional<std::string> FindPictureText(const std::string& id, const fs::path& contentDir,
                                           const fs::path& dataDir) {
  // The catalog is searched first, so its picture wins over a photo picture with the same id.
  const Catalog catalog = LoadCatalog(CatalogPathIn(contentDir));
  for (const CategoryInfo& category : catalog.categories) {
    for (const std::string& text : category.pictureFiles) {
      if (PictureInformation(&text).Id() == id) return text;
    }
  }
  GameState::Setup setup;
  setup.dataFolder = dataDir;
  // Built only to ask for the folder that holds the photo pictures.
  const GameState paths(std::move(setup));
  for (std::string& text : ReadUserCreatedPictureContents(paths.CreatePictureFolder())) {
    if (PictureInformation(&text).Id() == id) return std::move(text);
  }
  return std::nullopt;
}

// The GIF's default name in the current folder: the id with anything that
// could lead elsewhere (separators, control bytes, dots in front) made
// harmless, so an id like "../../x" still writes here.
fs::path DefaultOutputName(std::string_view id) {
  std::string name;
  for (char c : id) {
    const unsigned char u = static_cast<unsigned char>(c);
    name.push_back(c == '/' || c == '\\' || u < 0x20 || u == 0x7f ? '_' : c);
  }
  name.erase(0, name.find_first_not_of('.'));
  if (name.empty() || name.size() > 120) name = "timelapse";
  return fs::path(name + ".gif");
}

}  // namespace

int RunTimelapseCommand(const std::vector<std::string>& args, const TimelapseCommandPaths& paths,
                        std::ostream& out, std::ostream& err) {
  Options options;
  if (const auto problem = ParseOptions(args, options)) {
    err << "tinto timelapse: " << *problem << " (see tinto timelapse --help)\n";
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }
  auto fail = [&err](const std::string& why) {
    err << "tinto timelapse: " << why << "\n";
    return 1;
  };
  const fs::path dataDir = options.dataDir         ? *options.dataDir
                           : paths.defaultDataDir ? paths.defaultDataDir()
                                                  : fs::path(".");

  // A path that exists is a picture file; anything else is an id.
  std::string text;
  if (PathExists(options.picture)) {
    const FileData file = ReadWholeFile(options.picture, kMaxPictureFileBytes);
    if (!file) return fail(options.picture + ": " + file.error);
    text = file.bytes;
  } else if (auto found = FindPictureText(options.picture, paths.contentDir, dataDir)) {
    text = std::move(*found);
  } else {
    return fail("no picture \"" + options.picture + "\" in the catalog or in " + dataDir.string() +
                " (name a picture id or a picture file)");
  }
  PictureInformation picture{std::move(text)};
  if (!picture.LoadPictureFile()) {
    return fail(options.picture + " is not a picture file: " + picture.invalidReason);
  }
  const std::string id = picture.Id();

  // The saved game is read, never written: the game itself keeps a broken
  // one aside when it next starts.
  const fs::path savePath = dataDir / "save.json";
  // Something that is no file in its place (a pipe, a folder) is said as
  // what it is, not as a game never saved.
  if (!PathExists(savePath)) return fail("no saved game in " + dataDir.string());
  const FileData save = ReadWholeFile(savePath, GameState::kMaxSaveFileBytes);
  if (!save) return fail(savePath.string() + ": " + save.error);
  // Only the picture's own record is parsed: the scan start-up uses finds
  // the records without building them, so a saved game of thousands of
  // replays costs its reading and the one record. A file the scan cannot
  // vouch for (escaped keys, broken structure) goes through the JSON reader
  // whole, which also tells what is wrong with it.
  const ScannedSave scan = ScanSaveFile(save.bytes);
  json::Document document;
  json::Node record;
  if (scan.ok && scan.rootIsObject && !scan.needsReader) {
    // The game reads the last record of an id, as here.
    const ScannedRecord* found = nullptr;
    for (const ScannedRecord& r : scan.records) {
      if (r.isObject && r.idIsString && r.id == id) found = &r;
    }
    if (found != nullptr) {
      document = json::Document::Parse(found->text);
      if (!document.ok()) {
        return fail(savePath.string() + ": the record of \"" + id + "\" cannot be read: " +
                    document.error());
      }
      record = document.Root();
    }
  } else {
    document = json::Document::Parse(save.bytes);
    if (!document.ok()) return fail(savePath.string() + " cannot be read: " + document.error());
    for (const json::Node element : document.Root()["picture_infos"]) {
      if (element["id"].AsStringView() == id) record = element;
    }
  }
  if (record.empty()) return fail("\"" + id + "\" has not been colored in " + dataDir.string());
  picture.LoadSaveData(record);
  if (picture.savedRecordDropped || picture.PlayerProgress().empty()) {
    return fail("\"" + id + "\" has no coloring to replay in " + dataDir.string());
  }

  const fs::path file = options.out ? *options.out : DefaultOutputName(id);
  if (const FileStatus usable = CheckOutputPath(file); !usable) return fail(usable.error);
  const TimelapseGif gif = TimelapseWriter::Write(picture, file);
  if (!gif.ok) return fail("cannot write " + file.string() + ": " + gif.error);
  out << id << " -> " << file.string() << " (" << gif.width << " x " << gif.height << ", " << gif.frames
      << " frames, " << gif.durationCs / 100.0 << " s)\n";
  return 0;
}

}  // namespace tinto
