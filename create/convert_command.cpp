// The convert command: option parsing, one photo at a time through decoder,
// sampling, converter and picture file writer, and a readable line for
// every outcome.
#include "create/convert_command.h"

#include "platform/core/option_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "create/create_picture_worker.h"
#include "create/photo_sampling.h"
#include "create/pixel_art.h"
#include "model/catalog.h"
#include "model/picture_information.h"
#include "model/texture_utilities.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;

// The limits and defaults here are typed by hand, while ParseOptions takes them from the constants
// below and the initializers in Options; change both together or the help will disagree with what
// is accepted.
constexpr const char* kUsage =
    "usage: tinto convert IMAGE... [--size S] [--max-colors N] [--min-diff D] [--id ID] [--out FILE]\n"
    "       tinto convert --pixel-art IMAGE... [--id ID] [--out FILE]\n"
    "Turns PNG or JPEG photos into picture files as the create screen does: the\n"
    "centered square of the photo, sampled to S x S cells, its colors reduced.\n"
    "  --pixel-art     keep an image that already is pixel art exactly: one cell\n"
    "                  per pixel, its own colors, transparent pixels blank (at\n"
    "                  most 500 pixels a side and 4096 colors)\n"
    "  --size S        cells per side, 1 to 500 (default 75)\n"
    "  --max-colors N  largest palette, 1 to 4096 (default 50)\n"
    "  --min-diff D    colors closer than D (0 to 2) merge even below N; 0 turns\n"
    "                  this off (default 0.1)\n"
    "  --id ID         picture id (default: the image's file name without its\n"
    "                  extension); for one image only\n"
    "  --out FILE      the picture file, ending in .csv (default: ID.csv in the\n"
    "                  current folder); with several images, a folder\n";

constexpr int kMaxSize = 500;
constexpr int kMaxColors = PictureInformation::kMaxColors;
// The --min-diff message spells out "0 to 2" instead of using this constant, so a new limit has to
// be entered there too.
constexpr float kMaxMinDiff = 2.0f;

// What one command line asks for. An absent id or out means the name comes from each image and the
// file goes to the current folder.
struct Options {
  std::vector<std::string> images;
  int size = 75;
  int maxColors = 50;
  float minDiff = 0.1f;
  std::optional<std::string> id;
  std::optional<std::string> out;
  bool help = false;
  bool pixelArt = false;
  // A sampling option was given (they do not apply to pixel art).
  std::optional<std::string> samplingOption;
};

std::optional<int> ParseWholeInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end must be the end of the
  // text: "75px" parses 75 but is refused. Empty text and a number too large for int come back as
  // an error code.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Read as a double, so a tiny value such as 1e-50 is a number near 0
// rather than out of a float's range; a huge one is refused before it is
// narrowed.
std::optional<float> ParseWholeFloat(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "nan" and "inf". A NaN has to be stopped here, because the caller's
  // tests (below 0, above the limit) are both false for it and would let it through.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      std::abs(value) > 1e30) {
    return std::nullopt;
  }
  return float(value);
}

// Fills options from args; on a mistake returns its description.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options) {
  // Options are taken from left to right and a repeated one replaces the earlier value. Rules that
  // involve two options wait until the loop is over, so their order on the command line does not
  // matter.
  OptionReader reader(args);
  std::string error;
  while (reader.Next()) {
    if (reader.positional()) {
      options.images.push_back(reader.text());
      continue;
    }
    const std::string word = reader.name();
    if (word == "--help" || word == "-h" || word == "--pixel-art") {
      if (!reader.NoValue(error)) return error;
      (word == "--pixel-art" ? options.pixelArt : options.help) = true;
      continue;
    }
    static constexpr const char* kWithValue[] = {"--size", "--max-colors", "--min-diff", "--id", "--out"};
    // The word is looked up before its value is read, so a mistyped option is reported as unknown
    // and not as lacking a value.
    if (std::find(std::begin(kWithValue), std::end(kWithValue), word) == std::end(kWithValue)) {
      return "unknown option " + word;
    }
    std::string value;
    if (!reader.Value(value, error)) return error;
    if (word == "--size" || word == "--max-colors" || word == "--min-diff") options.samplingOption = word;
    if (word == "--size") {
      const auto size = ParseWholeInt(value);
      if (!size || *size < 1 || *size > kMaxSize) {
        return "--size must be a whole number from 1 to " + std::to_string(kMaxSize) + ", not \"" + value + "\"";
      }
      options.size = *size;
    } else if (word == "--max-colors") {
      const auto colors = ParseWholeInt(value);
      if (!colors || *colors < 1 || *colors > kMaxColors) {
        return "--max-colors must be a whole number from 1 to " + std::to_string(kMaxColors) + ", not \"" + value + "\"";
      }
      options.maxColors = *colors;
    } else if (word == "--min-diff") {
      const auto diff = ParseWholeFloat(value);
      if (!diff || *diff < 0.0f || *diff > kMaxMinDiff) {
        return "--min-diff must be a number from 0 to 2, not \"" + value + "\"";
      }
      options.minDiff = *diff;
    } else if (word == "--id") {
      options.id = value;
    } else if (word == "--out") {
      // With several images the extension test after the loop is skipped, so an empty folder name
      // has to be refused here.
      if (value.empty()) return "--out needs a value";
      options.out = value;
    } else {
      return "unknown option " + word;
    }
  }
  // Help needs no image and skips the checks that follow, but a mistake met inside the loop has
  // already been returned, even when --help came first.
  if (options.help) return std::nullopt;
  if (options.images.empty()) return "no image given";
  if (options.pixelArt && options.samplingOption) {
    return *options.samplingOption + " does not apply to --pixel-art, which keeps every pixel";
  }
  if (options.id && options.images.size() > 1) return "--id names one picture; it cannot be used with several images";
  // The caller keeps only the stem of this name and Target::File puts ".csv" back, so another
  // extension would silently change the file's name. The comparison is case-sensitive: ".CSV" is
  // refused.
  if (options.out && options.images.size() == 1 && fs::path(*options.out).extension() != ".csv") {
    return "--out must name a .csv file, not \"" + *options.out + "\"";
  }
  return std::nullopt;
}

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text) {
  // The first byte of a character tells how many bytes follow and holds the top bits of its code;
  // each following byte adds six. For c3 a9: 0xc3 & 0x1f is 3, then (3 << 6) | 0x29 gives 0xe9.
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int more = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      more = 1;
      code = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      more = 2;
      code = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The character's last byte is at i + more, which must be inside the text; a lone c3 at the
    // end gives 0 + 1 >= 1 and is refused.
    if (i + size_t(more) >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // The smallest code that needs this many bytes; anything lower is an overlong form. For
    // example e0 80 80 decodes to 0, below 0x800, and ed a0 80 decodes to 0xd800, a surrogate.
    const uint32_t smallest = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += size_t(more) + 1;
  }
  return true;
}

// Why an id cannot stand on line 2 of a picture file (or name its file), or
// empty. The saved game keeps ids as JSON text, so an id must be UTF-8: a
// file name in another encoding would give a record that never reads back.
std::string IdProblem(const std::string& id) {
  // This test must stay first: the space test below calls front() and back(), which need a
  // non-empty string.
  if (id.empty()) return "it is empty";
  if (id.find_first_of(",\r\n") != std::string::npos) return "it holds a comma or a line break";
  if (!IsUtf8(id)) return "it is not UTF-8 text";
  for (char c : id) {
    // The cast matters where char is signed: the bytes of a non-ASCII character would be negative
    // there and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "it holds a control character";
  }
  if (id.find_first_of("/\\") != std::string::npos) return "it holds a slash";
  if (std::isspace(static_cast<unsigned char>(id.front())) ||
      std::isspace(static_cast<unsigned char>(id.back()))) {
    return "it starts or ends with a space";
  }
  if (id == "." || id == "..") return "it is not a file name";
  return {};
}

// True only if the file can be read and its bytes equal text. The sampled path uses it to find out
// whether its export really reached the disk.
bool FileHolds(const fs::path& path, const std::string& text) {
  const FileData content = ReadWholeFile(path, text.size());
  return content && content.bytes == text;
}

// Where a picture file goes. The filename carries no extension, and File() appends one instead of
// replacing, so "cat.v2" becomes "cat.v2.csv".
struct Target {
  fs::path folder;
  std::string filename;
  fs::path File() const { return folder / (filename + ".csv"); }
};

}  // namespace

// Returns 2 for a mistake in the options, 1 if at least one image failed, and 0 otherwise. A
// failed image is reported on err and the run goes on with the next one.
int RunConvertCommand(const std::vector<std::string>& args, ImageCodec& codec, std::ostream& out,
                      std::ostream& err, const fs::path& contentDir) {
  Options options;
  if (const auto problem = ParseOptions(args, options)) {
    err << "tinto convert: " << *problem << " (see tinto convert --help)\n";
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }

  // The catalog's ids, read once: the game refuses a picture file under one
  // of them ("one id, one record"), so none is written.
  std::set<std::string> catalogIds;
  // Without a content folder there is no catalog to compare with, and the set stays empty.
  if (!contentDir.empty()) {
    for (const CategoryInfo& category : LoadCatalog(CatalogPathIn(contentDir)).categories) {
      for (const std::string& text : category.pictureFiles) catalogIds.insert(PictureInformation(&text).Id());
    }
  }
  const bool batch = options.images.size() > 1;
  const size_t total = options.images.size();
  std::set<fs::path> written;
  int failures = 0;
  for (size_t n = 0; n < total; ++n) {
    const std::string& image = options.images[n];
    std::ostringstream progress;
    if (batch) progress << "[" << n + 1 << "/" << total << "] ";
    const std::string prefix = progress.str();
    // This only reports and counts; the caller must follow it with continue. One call per image at
    // most keeps the closing tally right.
    auto fail = [&](const std::string& why) {
      err << "tinto convert: " << prefix << image << ": " << why << "\n";
      ++failures;
    };

    // The stem drops the folder and the last extension: "photos/cat.png" gives "cat". It may still
    // be unusable as an id, so it passes the same checks as a given one.
    const std::string id = options.id ? *options.id : fs::path(image).stem().string();
    if (const std::string problem = IdProblem(id); !problem.empty()) {
      fail("cannot use \"" + id + "\" as the picture id: " + problem +
           (options.id ? "" : " (name one with --id)"));
      continue;
    }
    if (catalogIds.count(id) > 0) {
      fail("cannot use \"" + id + "\" as the picture id: it belongs to a picture of the catalog" +
           std::string(options.id ? "" : " (name another with --id)"));
      continue;
    }
    Target target;
    // For a single image --out names the file, which may differ from the id stored in it.
    // "art/cat.csv" splits into "art" and "cat"; a bare "cat.csv" has no parent path and gets ".".
    if (!batch && options.out) {
      const fs::path file(*options.out);
      target.folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
      target.filename = file.stem().string();
    } else {
      target.folder = options.out ? fs::path(*options.out) : fs::path(".");
      target.filename = id;
    }
    // Normalizing makes "./cat.csv" and "cat.csv" the same entry in written. Without that set,
    // a/cat.png and b/cat.png in one run would both go to cat.csv and the second would replace the
    // first.
    const fs::path file = target.File().lexically_normal();
    if (written.count(file) > 0) {
      fail("another image of this run was already written to " + file.string());
      continue;
    }
    // Asked before decoding, so an unusable path costs no work on the image.
    if (const FileStatus usable = CheckOutputPath(file); !usable) {
      fail(usable.error);
      continue;
    }

    ImageDecodeResult decoded = codec.DecodeFile(image);
    if (!decoded) {
      // The decoder's reason may already start with the file's name.
      std::string why = decoded.message.empty() ? "cannot read the image" : decoded.message;
      // rfind at position 0 tests only the start of the text. The name, colon and space are cut
      // because fail prints the name itself.
      if (why.rfind(image + ": ", 0) == 0) why.erase(0, image.size() + 2);
      fail(why);
      continue;
    }
    const Texture& texture = *decoded.texture;
    if (texture.width() < 1 || texture.height() < 1) {
      fail("the image has no pixels");
      continue;
    }

    // The image keeps its own width and height here, so the result need not be square, and the
    // size, color and difference settings play no part.
    if (options.pixelArt) {
      const PixelArt art = PixelArtImport::Convert(texture);
      if (!art.ok) {
        fail(art.error);
        continue;
      }
      const std::string text = PixelArtImport::PictureFileText(id, art);
      FileStatus saved = CreateFolders(target.folder);
      // The file is written only once its folder exists; saved then holds the error of whichever
      // step failed.
      if (saved) saved = WriteFileAtomic(target.File(), text);
      if (!saved) {
        fail("could not write " + file.string() + ": " + saved.error);
        continue;
      }
      written.insert(file);
      out << prefix << image << " -> " << file.string() << " (" << art.width << " x " << art.height
          << " cells, " << art.palette.size() << " colors, pixel for pixel)\n";
      continue;
    }
    const auto input = SampleCenteredSquare(texture, options.size);
    const auto palette = CreatePictureWorker::Convert(input, options.size, options.maxColors, options.minDiff);
    const std::string text =
        TextureUtilities::ExportTextureToFile(id, options.size, options.size, palette, target.folder.string(),
                                              target.filename, -1, false, 0, false, 0);
    // The export hands back the text and not a success flag, so the file is read back and compared
    // before the image counts as converted.
    if (!FileHolds(target.File(), text)) {
      fail("could not write " + file.string());
      continue;
    }
    // Recorded only after success, so a failed image leaves its file name free for a later one.
    written.insert(file);
    out << prefix << image << " -> " << file.string() << " (" << options.size << " x " << options.size
        << " cells, " << palette.size() << " colors)\n";
  }
  if (batch) {
    out << (total - size_t(failures)) << " of " << total << " images converted\n";
  }
  return failures > 0 ? 1 : 0;
}

}  // namespace tinto
