// The recommendation shared from the settings; see app_recommendation.h.
#include "services/app_recommendation.h"

#include "platform/core/log.h"
#include "platform/device/device_services.h"

namespace tinto {

// Wraps the store page address in a fixed sentence and hands it to the device's share service;
// without a device or that service, it logs and shares nothing.
std::string RecommendationText(const std::string& storePage) {
  return "Try Tinto - Color by Number game: " + storePage + " It's great! \xF0\x9F\x98\x8A";
}

void ShareTheApp(DeviceServices* device, const std::string& storePage) {
  if (!device || !device->share) {
    Log::Debug("ShareTheApp: no share service for the recommendation");
    return;
  }
  device->share->ShareText(RecommendationText(storePage));
}

}  // namespace tinto
