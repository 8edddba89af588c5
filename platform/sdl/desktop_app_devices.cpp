// The desktop's device services for the app loop.
#include "platform/sdl/app_devices.h"
#include "platform/sdl/desktop_device_services.h"

namespace tinto {
namespace {

// Adapts one DesktopDeviceServices to the AppDevices interface, owning it and forwarding each call
// to it. RunLoop, pacesFrames, SetQueries and ScriptFinished keep the base class's defaults, so
// the desktop loops until frame returns false.
class DesktopAppDevices final : public AppDevices {
 public:
  // settings.clock is dereferenced here, so the caller must set it, although the struct's default
  // is null.
  explicit DesktopAppDevices(const AppDeviceSettings& settings)
      : device_(DesktopDeviceOptions::FromEnvironment(settings.unattended), *settings.clock,
                settings.dataFolder) {
    device_.notifications.SetLaunchChannel(settings.launchChannel);
  }
  DeviceServices* services() override { return device_.services(); }
  void Pump() override { device_.Pump(); }
  DesktopHouseVideo& houseVideo() override { return device_.rewardedVideo; }
  void SetBringForward(std::function<void()> bringForward) override {
    device_.bringWindowForward = std::move(bringForward);
  }

 private:
  DesktopDeviceServices device_;
};

}  // namespace

std::unique_ptr<AppDevices> MakeAppDevices(const AppDeviceSettings& settings) {
  return std::make_unique<DesktopAppDevices>(settings);
}

}  // namespace tinto
