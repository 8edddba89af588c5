// catalog: builds the library's built-in pictures from the Noto emoji images
// of the emoji-datasource-google package, writes the catalog list and the UI
// icons, checks the result, and draws contact sheets for review.
//
//   catalog [--emoji DIR] [--content DIR] [--recipe FILE]   build everything, then check
//   catalog --check [--content DIR]                          check the committed catalog
//   catalog --contact-sheet FILE.png [--tile PX] [--content DIR] [--changed-against DIR]
//                                                            draw the library (FILE-2.png ... when long)
//
// With --changed-against OTHER (another content folder, say an older copy of
// the catalog) the sheet shows only the pictures whose file differs from, or
// is missing in, OTHER; drawing both folders against each other gives a
// before and an after sheet with the same pictures in the same places.
//
// DIR for --emoji is the installed package folder (node_modules/emoji-datasource-google);
// see docs/catalog.md. The same inputs always give the same files.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "model/catalog.h"
#include "model/texture_utilities.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/store/files.h"
#include "tools/catalog/catalog_list.h"
#include "tools/catalog/contact_sheet.h"
#include "tools/catalog/emoji_index.h"
#include "tools/catalog/icons.h"
#include "tools/catalog/pixel_art.h"
#include "tools/catalog/recipe.h"

namespace fs = std::filesystem;
using namespace tinto;
using namespace tinto::catalog;

namespace {

constexpr int kIconSize = 128;

struct Arguments {
  std::string mode = "build";
  std::string emoji = "/tmp/emoji/node_modules/emoji-datasource-google";
  std::string content = TINTO_SOURCE_DIR "/content";
  std::string recipe = TINTO_SOURCE_DIR "/tools/catalog/recipe.txt";
  std::string sheet;
  std::string changedAgainst;
  int tile = 150;
  int pageHeight = 1000;
};

int Usage() {
  std::cerr << "usage: catalog [--emoji DIR] [--content DIR] [--recipe FILE]\n"
               "       catalog --check [--content DIR]\n"
               "       catalog --contact-sheet FILE.png [--tile PX] [--page-height PX] [--content DIR]\n"
               "               [--changed-against OTHER_CONTENT_DIR]\n";
  return 2;
}

int Check(const Arguments& args) {
  const CheckReport report = CheckCatalog(args.content + "/pictures");
  // The game's own list reader must see the same categories and the tutorial.
  const Catalog catalog = LoadCatalog(CatalogPathIn(args.content));
  std::vector<std::string> problems = report.problems;
  if (!catalog.ok) problems.push_back("the game's catalog reader cannot read the list");
  if (!catalog.tutorial) problems.push_back("the game's catalog reader finds no tutorial picture");
  for (const std::string& problem : problems) std::cerr << "catalog: " << problem << "\n";
  std::cout << "catalog: " << report.pictures << " pictures in " << catalog.categories.size()
            << " categories, " << (problems.empty() ? "all good" : "PROBLEMS FOUND") << "\n";
  return problems.empty() ? 0 : 1;
}

int ContactSheet(const Arguments& args) {
  const fs::path pictures = fs::path(args.content) / "pictures";
  const FileData catalog = ReadWholeFile(pictures / "catalog.txt");
  std::string error = catalog.error;
  CatalogList list;
  if (!catalog || !ParseCatalogList(catalog.bytes, list, error)) {
    std::cerr << "catalog: cannot read the catalog list " << error << "\n";
    return 1;
  }
  const fs::path others = args.changedAgainst.empty() ? fs::path() : fs::path(args.changedAgainst) / "pictures";
  std::vector<SheetSection> sections;
  std::set<std::string> drawn;
  int shown = 0;
  for (const CatalogSection& section : list.sections) {
    SheetSection sheet;
    sheet.name = section.name;
    for (const std::string& file : section.files) {
      // A picture listed in two categories is drawn in the first.
      if (!others.empty() && !drawn.insert(file).second) continue;
      // An unreadable picture leaves its tile empty; the sheet is a preview.
      std::string text = ReadWholeFile(pictures / file).bytes;
      if (!others.empty()) {
        const FileData other = ReadWholeFile(others / file);
        if (other && other.bytes == text) continue;
      }
      sheet.pictureTexts.push_back(std::move(text));
    }
    shown += static_cast<int>(sheet.pictureTexts.size());
    if (others.empty() || !sheet.pictureTexts.empty()) sections.push_back(std::move(sheet));
  }
  if (!others.empty()) std::cout << "catalog: " << shown << " pictures differ from " << others.string() << "\n";
  if (sections.empty()) return 0;
  SdlImageCodec codec;
  SheetOptions options;
  options.tile = args.tile;
  options.columns = std::max(1, 1200 / args.tile);
  options.maxHeight = args.pageHeight;
  const std::vector<TexturePtr> pages = DrawContactSheets(sections, options);
  fs::path base(args.sheet);
  for (size_t i = 0; i < pages.size(); ++i) {
    fs::path path = base;
    if (i > 0) path.replace_filename(base.stem().string() + "-" + std::to_string(i + 1) + base.extension().string());
    if (const ImageEncodeResult written = codec.EncodePngFile(*pages[i], path.string()); !written) {
      std::cerr << "catalog: cannot write " << path << ": " << written.message << "\n";
      return 1;
    }
    std::cout << "catalog: wrote " << path.string() << "\n";
  }
  return 0;
}

struct Job {
  const RecipeCategory* category;
  const RecipeEntry* entry;
  bool tutorial;
};

// Converts and writes one picture; returns an error message or empty.
std::string BuildPicture(const Job& job, const EmojiIndex& index, SdlImageCodec& codec,
                         const fs::path& pictures) {
  const std::string image = index.ImagePath(job.entry->shortName);
  if (image.empty()) return "no emoji named " + job.entry->shortName;
  const ImageDecodeResult decoded = codec.DecodeFile(image);
  if (!decoded) return image + ": " + decoded.message;
  PixelArtOptions options;
  options.longSide = job.entry->size;
  options.hueShift = job.entry->hueShift;
  const PixelArtResult made = MakePixelArt(*decoded.texture, options);
  if (!made.ok) return job.entry->shortName + ": " + made.message;
  const std::vector<PaletteItem> items = made.art.ToPaletteItems();
  TextureUtilities::ExportTextureToFile(job.entry->id, made.art.width, made.art.height, items,
                                        (pictures / job.category->folder).string(), "",
                                        made.art.BlankItemIndex(), false, 0, false, 0);
  return "";
}

int Build(const Arguments& args) {
  const FileData recipeFile = ReadWholeFile(args.recipe);
  std::string error = recipeFile.error;
  Recipe recipe;
  if (!recipeFile || !ParseRecipe(recipeFile.bytes, recipe, error)) {
    std::cerr << "catalog: cannot read the recipe " << args.recipe << " " << error << "\n";
    return 1;
  }
  EmojiIndex index;
  if (!index.Load(args.emoji, error)) {
    std::cerr << "catalog: " << error << "\n";
    return 1;
  }
  const fs::path pictures = fs::path(args.content) / "pictures";

  std::vector<Job> jobs;
  for (const RecipeCategory& category : recipe.categories)
    for (const RecipeEntry& entry : category.entries)
      jobs.push_back({&category, &entry,
                      category.name == recipe.tutorialCategory && &entry == &category.entries.front()});

  // Earlier runs may have left pictures the recipe no longer names.
  for (const RecipeCategory& category : recipe.categories) {
    std::set<std::string> wanted;
    for (const RecipeEntry& entry : category.entries) wanted.insert(entry.id + ".csv");
    std::error_code ec;
    const fs::path folder = pictures / category.folder;
    if (!fs::is_directory(folder, ec)) continue;
    for (const auto& file : fs::directory_iterator(folder, ec))
      if (file.path().extension() == ".csv" && !wanted.count(file.path().filename().string()))
        fs::remove(file.path(), ec);
  }

  // Pictures are independent, so they are made in parallel; each one's
  // result does not depend on the order.
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<std::string> failures;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      SdlImageCodec threadCodec;
      for (size_t i = next++; i < jobs.size(); i = next++) {
        const std::string failed = BuildPicture(jobs[i], index, threadCodec, pictures);
        if (failed.empty()) continue;
        // No stale copy may stand in for a picture that could not be made.
        std::error_code ec;
        fs::remove(pictures / jobs[i].category->folder / (jobs[i].entry->id + ".csv"), ec);
        std::lock_guard guard(lock);
        failures.push_back("line " + std::to_string(jobs[i].entry->line) + " " + jobs[i].entry->id +
                           ": " + failed);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::sort(failures.begin(), failures.end());
  for (const std::string& failure : failures) std::cerr << "catalog: " << failure << "\n";

  CatalogList list;
  list.tutorialCategory = recipe.tutorialCategory;
  list.dailyStart = recipe.dailyStart;
  for (const RecipeCategory& category : recipe.categories) {
    CatalogSection& section = list.sections.emplace_back();
    section.name = category.name;
    for (const RecipeEntry& entry : category.entries)
      section.files.push_back(category.folder + "/" + entry.id + ".csv");
  }
  if (const RecipeCategory* tutorial = recipe.Find(recipe.tutorialCategory))
    list.tutorialFile = tutorial->entries.front().id + ".csv";
  if (const FileStatus written = WriteFileAtomic(pictures / "catalog.txt", FormatCatalogList(list)); !written) {
    std::cerr << "catalog: cannot write the catalog list: " << written.error << "\n";
    return 1;
  }

  const bool picturesFailed = !failures.empty();
  failures.clear();
  SdlImageCodec codec;
  const fs::path icons = fs::path(args.content) / "assets" / "icons";
  fs::create_directories(icons);
  for (const GlyphIcon& icon : DrawGlyphIcons(kIconSize))
    if (!codec.EncodePngFile(*icon.texture, (icons / (icon.name + ".png")).string()))
      failures.push_back("icon " + icon.name + " not written");
  for (const EmojiIconSpec& icon : EmojiIcons()) {
    const ImageDecodeResult decoded = codec.DecodeFile(index.ImagePath(icon.shortName));
    if (!decoded || !codec.EncodePngFile(*ScaleEmojiIcon(*decoded.texture, kIconSize),
                                         (icons / (std::string(icon.name) + ".png")).string()))
      failures.push_back(std::string("icon ") + icon.name + " not written");
  }
  for (const std::string& failure : failures) std::cerr << "catalog: " << failure << "\n";
  const int checked = Check(args);
  return failures.empty() && !picturesFailed ? checked : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--check") args.mode = "check";
    else if (arg == "--contact-sheet") {
      args.mode = "sheet";
      if (!value(args.sheet)) return Usage();
    } else if (arg == "--tile") {
      std::string tile;
      if (!value(tile)) return Usage();
      args.tile = std::clamp(std::atoi(tile.c_str()), 60, 600);
    } else if (arg == "--page-height") {
      std::string height;
      if (!value(height)) return Usage();
      args.pageHeight = std::clamp(std::atoi(height.c_str()), 400, 16000);
    } else if (arg == "--changed-against") {
      if (!value(args.changedAgainst)) return Usage();
    } else if (arg == "--emoji") {
      if (!value(args.emoji)) return Usage();
    } else if (arg == "--content") {
      if (!value(args.content)) return Usage();
    } else if (arg == "--recipe") {
      if (!value(args.recipe)) return Usage();
    } else {
      return Usage();
    }
  }
  if (args.mode == "check") return Check(args);
  if (args.mode == "sheet") return ContactSheet(args);
  return Build(args);
}
