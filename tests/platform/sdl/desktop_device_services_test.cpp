// The desktop bundle as the game sees it: every service but rewarded videos,
// answers that wait for the next Pump (the headless dialog answers as
// closed, a refused permission stays refused), and the test-pattern camera.
#include <gtest/gtest.h>

#include "platform/sdl/desktop_device_services.h"
#include "tests/platform/store/temp_folder.h"

namespace tinto {
namespace {

using testing::TempFolder;

TEST(DesktopDeviceServices, AnswersArriveWithTheNextPump) {
  TempFolder data;
  ManualClock clock;
  DesktopDeviceOptions options;
  options.headless = true;
  options.refusedPermissions = {Permission::Camera};
  options.picturesFolder = data / "Pictures";
  DesktopDeviceServices desktop(options, clock, data.path());
  DeviceServices* services = desktop.services();
  ASSERT_NE(services->camera, nullptr);
  ASSERT_NE(services->gallery, nullptr);
  ASSERT_NE(services->share, nullptr);
  ASSERT_NE(services->notifications, nullptr);
  ASSERT_NE(services->dialog, nullptr);
  ASSERT_NE(services->storePage, nullptr);
  ASSERT_NE(services->haptics, nullptr);
  ASSERT_NE(services->permissions, nullptr);
  ASSERT_NE(services->network, nullptr);
  ASSERT_NE(services->deviceInfo, nullptr);
  ASSERT_NE(services->rewardedVideo, nullptr);

  int choice = 99;
  services->dialog->Show("Do you like Tinto?", "Give it 5 stars!", {"I like it!", "Later", "No, thanks"},
                         [&](int index) { choice = index; });
  std::optional<bool> camera;
  std::optional<bool> storage;
  services->permissions->Request(Permission::Camera, [&](bool granted) { camera = granted; });
  services->gallery->RequestPermission([&](bool granted) { storage = granted; });
  EXPECT_EQ(choice, 99);
  EXPECT_FALSE(camera.has_value());

  desktop.Pump();
  EXPECT_EQ(choice, DesktopNativeDialog::kClosedWithoutChoice);
  EXPECT_EQ(camera, false);
  EXPECT_EQ(storage, true);
  EXPECT_FALSE(services->share->HasPermission(kCameraPermissionName));
  EXPECT_GT(services->deviceInfo->SystemMemoryMb(), 0);
  services->haptics->Vibrate(1);  // no device in a headless run: nothing happens
}

TEST(DesktopDeviceServices, PermissionListsFromTheEnvironment) {
  EXPECT_EQ(ParsePermissionList(" Camera, storage "),
            (std::set<Permission>{Permission::Camera, Permission::Storage}));
  EXPECT_EQ(ParsePermissionList("storage,microphone,"), (std::set<Permission>{Permission::Storage}));
  EXPECT_TRUE(ParsePermissionList("").empty());
}

TEST(DesktopCamera, DeliversMovingFramesAtTheFrameRate) {
  double now = 100.0;
  DesktopCamera camera([&] { return now; });
  ASSERT_EQ(camera.Devices().size(), 1u);
  EXPECT_EQ(camera.Width(), 0);
  EXPECT_FALSE(camera.HasNewFrame());

  camera.SetRequestedFps(24);
  camera.Play();
  ASSERT_TRUE(camera.HasNewFrame());
  Texture frame(camera.Width(), camera.Height());
  ASSERT_TRUE(camera.ReadPixels(frame));
  EXPECT_FALSE(camera.HasNewFrame());
  const uint32_t before = frame.GetPixel32(DesktopCamera::kWidth / 8 - 1, DesktopCamera::kHeight - 1);

  now += 0.5 / 24;
  EXPECT_FALSE(camera.HasNewFrame());
  now += 0.6 / 24;
  ASSERT_TRUE(camera.HasNewFrame());
  ASSERT_TRUE(camera.ReadPixels(frame));
  // The bars slid: the last column of the first bar now shows the second bar.
  EXPECT_NE(frame.GetPixel32(DesktopCamera::kWidth / 8 - 1, DesktopCamera::kHeight - 1), before);
  EXPECT_EQ(frame.GetPixel32(5, DesktopCamera::kHeight - 1),
            DesktopCamera::PatternPixel(5, DesktopCamera::kHeight - 1, 1));
  EXPECT_EQ(frame.GetPixel32(5, 0), DesktopCamera::PatternPixel(5, 0, 1));

  Texture wrongSize(10, 10);
  EXPECT_FALSE(camera.ReadPixels(wrongSize));
  camera.Stop();
  now += 1.0;
  EXPECT_FALSE(camera.HasNewFrame());
}

TEST(DesktopCamera, TurnsWebcamYuyvIntoUprightRgba) {
  // Two rows of two pixels, top row first: white and black, then pure red twice.
  const uint8_t yuyv[] = {235, 128, 16, 128,   // Y0 U Y1 V
                          81, 90, 81, 240};
  uint32_t out[4] = {};
  ConvertYuyv(yuyv, 2, 2, 4, out);
  // Texture rows are bottom first: the red camera row lands in row 0.
  EXPECT_EQ(out[0], 0xff0000ffu);
  EXPECT_EQ(out[1], 0xff0000ffu);
  EXPECT_EQ(out[2], 0xffffffffu);
  EXPECT_EQ(out[3], 0xff000000u);

  // Padding at the end of each camera row is skipped.
  const uint8_t padded[] = {235, 128, 235, 128, 0, 0, 0, 0,
                            16, 128, 16, 128, 0, 0, 0, 0};
  ConvertYuyv(padded, 2, 2, 8, out);
  EXPECT_EQ(out[0], 0xff000000u);
  EXPECT_EQ(out[2], 0xffffffffu);
}

}  // namespace
}  // namespace tinto
