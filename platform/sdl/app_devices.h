// The device services one run of the program hands the game, and the few
// things the app loop asks of the platform around them. The desktop's are in
// desktop_app_devices.cpp, the browser's in platform/web; each build links
// the one MakeAppDevices of its platform.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/vec.h"
#include "platform/device/device_services.h"

namespace tinto {

class DesktopHouseVideo;

struct AppDeviceSettings {
  // Nothing may wait for a person (headless and scripted runs).
  bool unattended = false;
  const Clock* clock = nullptr;
  std::filesystem::path dataFolder;
  // The reminder channel the game was started from; empty: none.
  std::string launchChannel;
};

class AppDevices {
 public:
  virtual ~AppDevices() = default;
  // Valid while this object lives.
  virtual DeviceServices* services() = 0;
  // Delivers queued answers and shows due notifications. Once per frame,
  // outside the Host's frame.
  virtual void Pump() = 0;
  // The game's own rewarded video, which the app loop runs while it shows.
  virtual DesktopHouseVideo& houseVideo() = 0;
  // Brings the game forward when the player opens a reminder.
  virtual void SetBringForward(std::function<void()> bringForward) = 0;

  // Runs frame until it returns false. The desktop loops here; a browser
  // calls frame once per animation frame and returns at once, leaving the
  // caller's state alive for the page's life.
  virtual void RunLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
  }
  // Whether the loop above is paced by the platform (the browser's
  // animation frames), so the app adds no waiting of its own.
  virtual bool pacesFrames() const { return false; }
  // What a page that hosts the game may ask it at any time, as a script's
  // lines do: where the active node of a name is (in output pixels, y down;
  // false when there is none), and what an "expect KIND VALUE" finds.
  struct Queries {
    std::function<bool(std::string_view name, Vec2& outputPixel)> locate;
    std::function<std::optional<std::string>(std::string_view kind, std::string_view expected)> expect;
  };
  virtual void SetQueries(Queries queries) { (void)queries; }
  // A script run has come to its end (passed, or failed with its message);
  // a page that hosts the game tells whoever drives it.
  virtual void ScriptFinished(bool passed, const std::string& failure) {
    (void)passed;
    (void)failure;
  }
};

std::unique_ptr<AppDevices> MakeAppDevices(const AppDeviceSettings& settings);

}  // namespace tinto
