// A category of the library: its display name, the texts of its picture
// files in order, and its pictures, filled at start in the order of the
// files (the game controller owns the pictures).
#pragma once

#include <string>
#include <vector>

namespace tinto {

class PictureInformation;

class CategoryInfo {
 public:
  std::string displayName;
  std::vector<std::string> pictureFiles;
  std::vector<PictureInformation*> PictureInfos;
};

}  // namespace tinto
