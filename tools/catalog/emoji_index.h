// The emoji package's index: emoji.json maps each short name ("apple",
// "unicorn_face") to its image file under img/google/64/. Only emoji that
// have a Google image are kept.
#pragma once

#include <map>
#include <string>

namespace tinto::catalog {

class EmojiIndex {
 public:
  // Reads <packageFolder>/emoji.json; false with a message when it is missing or broken.
  bool Load(const std::string& packageFolder, std::string& error);
  // Builds the index from the text of an emoji.json.
  bool LoadText(const std::string& jsonText, std::string& error);

  // The 64-pixel image of a short name, or empty when there is none.
  std::string ImagePath(const std::string& shortName) const;
  size_t size() const { return images_.size(); }

 private:
  std::string imageFolder_;
  std::map<std::string, std::string> images_;
};

}  // namespace tinto::catalog
