// Reading the emoji package's emoji.json.
#include "tools/catalog/emoji_index.h"

#include "platform/json/json.h"
#include "platform/store/files.h"

namespace tinto::catalog {

// Turns the package's JSON list into a map from short name to image file name, then answers
// lookups with a full path. Load sets the folder prefix and hands the text to LoadText, which
// empties and refills the map. After LoadText alone, ImagePath puts in front whatever folder an
// earlier Load left, or none.
bool EmojiIndex::Load(const std::string& packageFolder, std::string& error) {
  const std::string path = packageFolder + "/emoji.json";
  const FileData file = ReadWholeFile(path);
  if (!file) {
    error = "cannot read " + path + ": " + file.error + " (install the emoji package, see docs/catalog.md)";
    return false;
  }
  imageFolder_ = packageFolder + "/img/google/64/";
  return LoadText(file.bytes, error);
}

bool EmojiIndex::LoadText(const std::string& jsonText, std::string& error) {
  images_.clear();
  const json::Document doc = json::Document::Parse(jsonText);
  if (!doc.ok() || !doc.Root().IsArray()) {
    error = "emoji.json is not a list of emoji: " + doc.error();
    return false;
  }
  for (const json::Node entry : doc.Root()) {
    if (!entry["has_img_google"].AsBool()) continue;
    const std::string image = entry["image"].AsString();
    if (image.empty()) continue;
    // All short names of an entry share its image; when a name occurs twice, emplace keeps the
    // first.
    for (const json::Node name : entry["short_names"]) images_.emplace(name.AsString(), image);
  }
  if (images_.empty()) {
    error = "emoji.json lists no emoji with a Google image";
    return false;
  }
  return true;
}

std::string EmojiIndex::ImagePath(const std::string& shortName) const {
  const auto it = images_.find(shortName);
  return it == images_.end() ? std::string() : imageFolder_ + it->second;
}

}  // namespace tinto::catalog
