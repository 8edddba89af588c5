// What the house video shows: the game's name, a picture of the catalog
// coloring itself, and a line inviting the player back to color.
#pragma once

#include <filesystem>

namespace tinto {

class Host;

// Builds the video into the root of its own Host.
void BuildHouseVideo(Host& videoHost, const std::filesystem::path& contentDir);

}  // namespace tinto
