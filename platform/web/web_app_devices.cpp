// The browser's side of the app loop: the device services, the frame loop
// driven by the page's animation frames, and the data folder written back to
// the browser's database after every save.
#include <emscripten.h>

#include <atomic>
#include <iostream>

#include "platform/core/log.h"
#include "platform/sdl/app_devices.h"
#include "platform/store/files.h"
#include "platform/web/web_device_services.h"

namespace tinto {
namespace {

std::atomic<bool> gStorageChanged{false};

void StorageCommitted(const std::filesystem::path&) { gStorageChanged.store(true); }

// Asks the page to copy the data folder into the browser's database (see
// the page's tintoSyncStorage: one write at a time, and one more after it when
// something changed meanwhile).
EM_JS(void, tinto_web_sync_storage, (), {
  if (Module.tintoSyncStorage) Module.tintoSyncStorage();
});

EM_JS(void, tinto_web_script_finished, (int passed, const char* failure), {
  Module.tintoScriptResult = { passed: passed !== 0, failure: UTF8ToString(failure) };
  if (Module.onTintoScriptFinished) Module.onTintoScriptFinished(Module.tintoScriptResult);
});

EM_JS(void, tinto_web_game_ended, (), {
  if (Module.onTintoEnded) Module.onTintoEnded();
});

class WebAppDevices;
WebAppDevices* gDevices = nullptr;

class WebAppDevices final : public AppDevices {
 public:
  explicit WebAppDevices(const AppDeviceSettings& settings)
      : device_(settings.unattended, *settings.clock, settings.dataFolder) {
    device_.notifications.SetLaunchChannel(settings.launchChannel);
    SetStorageCommitHook(&StorageCommitted);
    gDevices = this;
  }
  ~WebAppDevices() override {
    SetStorageCommitHook(nullptr);
    if (gDevices == this) gDevices = nullptr;
  }

  DeviceServices* services() override { return device_.services(); }
  void Pump() override {
    device_.Pump();
    if (gStorageChanged.exchange(false)) tinto_web_sync_storage();
  }
  DesktopHouseVideo& houseVideo() override { return device_.rewardedVideo; }
  // The page is the window; there is nothing to bring forward.
  void SetBringForward(std::function<void()>) override {}

  void RunLoop(const std::function<bool()>& frame) override {
    frame_ = &frame;
    // The caller's frame stays alive: the browser returns from the program's
    // start without unwinding it, and calls Step on every animation frame.
    emscripten_set_main_loop_arg(&WebAppDevices::Step, this, 0, 1);
  }
  bool pacesFrames() const override { return true; }
  // One frame now, outside the animation frames (which stop in a hidden
  // tab), and the saves it made written back.
  void RunFrameNow() {
    if (frame_ == nullptr || ended_) return;
    if (!(*frame_)()) End();
    if (gStorageChanged.exchange(false)) tinto_web_sync_storage();
  }
  void SetQueries(Queries queries) override { queries_ = std::move(queries); }
  void StorageWritten(bool written, bool full) { device_.storage.Report(written, full); }
  const Queries& queries() const { return queries_; }
  void ScriptFinished(bool passed, const std::string& failure) override {
    std::cout << (passed ? "tinto: script passed" : "tinto: script failed: " + failure) << std::endl;
    tinto_web_script_finished(passed ? 1 : 0, failure.c_str());
  }

 private:
  static void Step(void* self) {
    auto* devices = static_cast<WebAppDevices*>(self);
    if (!devices->ended_ && !(*devices->frame_)()) devices->End();
  }
  void End() {
    ended_ = true;
    emscripten_cancel_main_loop();
    if (gStorageChanged.exchange(false)) tinto_web_sync_storage();
    Log::Info("the game ended");
    tinto_web_game_ended();
  }

  WebDeviceServices device_;
  const std::function<bool()>* frame_ = nullptr;
  bool ended_ = false;
  Queries queries_;
};

std::string gAnswer;  // what the last query below returned, kept for the page to copy

}  // namespace

// For whoever drives the page (the browser tests): what an "expect KIND
// VALUE" line finds now ("?" when the game cannot tell), and where the
// active node of a name is, as "X Y" in the canvas's pixels ("" when none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tinto_web_expect(const char* kind, const char* expected) {
  gAnswer = "?";
  if (gDevices != nullptr && gDevices->queries().expect) {
    if (const auto found = gDevices->queries().expect(kind, expected)) gAnswer = *found;
  }
  return gAnswer.c_str();
}

// The page calls this when it goes to the background: the game hears of it
// at once (and saves, as when a phone app is left), although no animation
// frame comes while the page is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void tinto_web_run_frame() {
  if (gDevices != nullptr) gDevices->RunFrameNow();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tinto_web_locate(const char* name) {
  gAnswer.clear();
  Vec2 pixel;
  if (gDevices != nullptr && gDevices->queries().locate && gDevices->queries().locate(name, pixel)) {
    gAnswer = std::to_string(pixel.x) + " " + std::to_string(pixel.y);
  }
  return gAnswer.c_str();
}

// The page has written the data folder back to the browser's database, or
// failed to (full: the site's quota is used up).
extern "C" EMSCRIPTEN_KEEPALIVE void tinto_web_storage_written(int written, int full) {
  if (gDevices != nullptr) gDevices->StorageWritten(written != 0, full != 0);
}

std::unique_ptr<AppDevices> MakeAppDevices(const AppDeviceSettings& settings) {
  return std::make_unique<WebAppDevices>(settings);
}

}  // namespace tinto
