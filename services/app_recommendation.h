// The settings' recommend button: the share sheet with a line about the
// game and its store page.
#pragma once

#include <string>

namespace tinto {

struct DeviceServices;

// The text shared, word for word.
std::string RecommendationText(const std::string& storePage);
// Opens the share sheet with it; a device without one only logs.
void ShareTheApp(DeviceServices* device, const std::string& storePage);

}  // namespace tinto
