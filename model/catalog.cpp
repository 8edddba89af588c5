// The catalog reader and the custom pictures folder reader.
#include "model/catalog.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/strings.h"
#include "platform/store/files.h"

namespace tinto {
namespace {

// Picture files are small; anything far larger is not one of ours.
constexpr uint64_t kMaxPictureFileBytes = 32ull * 1024 * 1024;

// The catalog's picture files. Start-up reads every one of them, and with
// tens of thousands of small files that is mostly waiting on the system's
// open and read: a few threads read them side by side. Each file lands in
// its own slot, so the result is in the list's order whatever finished first.
std::vector<FileData> ReadPictureFiles(const std::vector<std::filesystem::path>& paths) {
  std::vector<FileData> files(paths.size());
  std::atomic<size_t> next{0};
  auto read = [&] {
    for (size_t i = next++; i < paths.size(); i = next++) files[i] = ReadWholeFile(paths[i], kMaxPictureFileBytes);
  };
  std::vector<std::thread> helpers;
#ifndef __EMSCRIPTEN__
  // The browser's build reads from memory and gains nothing from threads.
  constexpr size_t kFilesPerHelper = 2000;
  constexpr size_t kMostHelpers = 3;
  const size_t wanted = std::min(kMostHelpers, paths.size() / kFilesPerHelper);
  for (size_t h = 0; h < wanted; ++h) {
    try {
      helpers.emplace_back(read);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest is read here
    }
  }
#endif
  read();
  for (std::thread& helper : helpers) helper.join();
  return files;
}

// A failed read gives nullopt rather than an empty string, so callers can leave the file out and
// carry on with the rest.
std::optional<std::string> ReadPicture(const std::filesystem::path& file) {
  FileData data = ReadWholeFile(file, kMaxPictureFileBytes);
  if (!data) {
    Log::Warning("picture file ", file.string(), " skipped: ", data.error);
    return std::nullopt;
  }
  return std::move(data.bytes);
}

// Whether a listed path stays inside the catalog's folder: the list names
// our own picture files, never an absolute path or one that climbs out.
bool StaysInside(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  size_t start = 0;
  // Each part between separators is compared whole: "food/../x.csv" fails at its second part,
  // while "a..b.csv" passes because no part equals "..". The last part sets start to size + 1,
  // which ends the loop.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string FileNameOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The listed pictures are searched first, so a tutorial that is also in a category reuses the text
// already read. Only when nothing matches is the entry tried as a file path. If that fails too,
// catalog.tutorial stays unset.
void ResolveTutorial(Catalog& catalog, const std::string& entry,
                     const std::filesystem::path& folder) {
  // Either a picture already listed under a category named by the first part...
  const size_t slash = entry.find('/');
  if (slash != std::string::npos) {
    const std::string category = entry.substr(0, slash);
    const std::string file = FileNameOf(entry);
    for (size_t k = 0; k < catalog.categories.size(); ++k) {
      if (catalog.categories[k].displayName != category) continue;
      const auto& paths = catalog.filePaths[k];
      for (size_t i = 0; i < paths.size(); ++i) {
        // With the entry "FOOD/food_apple.csv" the remainder is "food_apple.csv"; the listed path
        // "food/food_apple.csv" differs from it but matches by file name. The first match in list
        // order wins. Index i is valid in pictureFiles too, because ParseCatalog appends to both
        // lists together.
        if (paths[i] == entry.substr(slash + 1) || FileNameOf(paths[i]) == file) {
          CategoryInfo tutorial;
          tutorial.displayName = category;
          tutorial.pictureFiles.push_back(catalog.categories[k].pictureFiles[i]);
          catalog.tutorial = std::move(tutorial);
          return;
        }
      }
    }
  }
  // ...or a path of its own beside the catalog.
  if (!StaysInside(entry)) {
    Log::Warning("catalog: tutorial picture '", entry, "' is outside the catalog's folder");
    return;
  }
  if (auto text = ReadPicture(folder / entry)) {
    CategoryInfo tutorial;
    tutorial.displayName = slash == std::string::npos ? std::string() : entry.substr(0, slash);
    tutorial.pictureFiles.push_back(std::move(*text));
    catalog.tutorial = std::move(tutorial);
    return;
  }
  Log::Warning("catalog: tutorial picture '", entry, "' not found");
}

}  // namespace

Catalog ParseCatalog(std::string_view text, const std::filesystem::path& folder) {
  Catalog catalog;
  catalog.ok = true;
  std::string tutorialEntry;
  // The list is read first and its picture files after, all at once (see
  // ReadPictureFiles); what the lines say is told in the list's order.
  struct Listed {
    std::string warning;  // a line that names no file
    size_t category = 0;
    std::string path;
  };
  std::vector<Listed> listed;
  std::vector<std::filesystem::path> files;
  auto warn = [&](std::string message) { listed.push_back({std::move(message), 0, {}}); };
  size_t start = 0;
  int lineNumber = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::string at = "catalog line " + std::to_string(lineNumber);
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) {
        warn(at + " is not a category header: " + std::string(line));
        continue;
      }
      CategoryInfo& category = catalog.categories.emplace_back();
      category.displayName = std::string(Trim(line.substr(1, line.size() - 2)));
      catalog.filePaths.emplace_back();
      continue;
    }
    if (line.starts_with("daily-start:")) {
      const std::string date(Trim(line.substr(12)));
      catalog.dailyStart = LocalDateTime::Parse(date + " 00:00:00");
      if (!catalog.dailyStart) {
        warn(at + ": '" + date + "' is not a date (YYYY-MM-DD); the daily pictures keep their default start");
      }
      continue;
    }
    if (line.starts_with("tutorial:")) {
      tutorialEntry = std::string(Trim(line.substr(9)));
      continue;
    }
    if (catalog.categories.empty()) {
      warn(at + " names a file before any category: " + std::string(line));
      continue;
    }
    if (!StaysInside(line)) {
      warn(at + " names a file outside the catalog's folder: " + std::string(line));
      continue;
    }
    listed.push_back({{}, catalog.categories.size() - 1, std::string(line)});
    files.push_back(folder / std::string(line));
  }
  std::vector<FileData> read = ReadPictureFiles(files);
  size_t next = 0;
  for (Listed& entry : listed) {
    if (!entry.warning.empty()) {
      Log::Warning(entry.warning);
      continue;
    }
    FileData& data = read[next];
    const std::filesystem::path& path = files[next++];
    if (!data) {
      Log::Warning("picture file ", path.string(), " skipped: ", data.error);
      continue;
    }
    catalog.categories[entry.category].pictureFiles.push_back(std::move(data.bytes));
    catalog.filePaths[entry.category].push_back(std::move(entry.path));
  }
  if (!tutorialEntry.empty()) ResolveTutorial(catalog, tutorialEntry, folder);
  return catalog;
}

Catalog LoadCatalog(const std::filesystem::path& path) {
  FileData data = ReadWholeFile(path);
  if (!data) {
    Log::Error("catalog ", path.string(), " could not be read: ", data.error);
    // The default Catalog has ok false, which tells a failed read from a list that was read but is
    // empty.
    return {};
  }
  return ParseCatalog(data.bytes, path.parent_path());
}

std::filesystem::path CatalogPathIn(const std::filesystem::path& contentFolder) {
  return contentFolder / "pictures" / "catalog.txt";
}

std::vector<std::string> ReadUserCreatedPictureContents(const std::filesystem::path& folder) {
  std::vector<std::string> texts;
  if (!FolderExists(folder)) return texts;
  for (const std::string& name : ListFiles(folder, "*.csv")) {
    // Skipped files leave no placeholder, so positions in the result need not match positions in
    // the folder listing.
    if (auto text = ReadPicture(folder / name)) texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace tinto
