// The fakes other tests lean on: the camera's pattern, permissions refused
// across services, answers held back until a later "frame", and ads that
// are not ready.
#include "platform/testing/fake_device_services.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tinto {
namespace {

// Calls the fake services mostly through the interfaces handed out by services(), and steers them
// through the members of the fakes object. A state set on a fake, such as a refused permission or
// a video that is not ready, must show in what the interfaces return and in their callbacks.
// Callbacks here run before the call returns, unless SetDeferred holds them back for RunPending.
TEST(FakeDeviceServicesTest, CameraDeliversThePatternOnlyWhilePlaying) {
  FakeDeviceServices fakes;
  Camera& camera = *fakes.services().camera;
  fakes.camera.SetFrameSize(4, 3);
  EXPECT_FALSE(camera.HasNewFrame());
  camera.SelectDevice("Fake front camera");
  camera.Play();
  ASSERT_TRUE(camera.HasNewFrame());
  EXPECT_TRUE(camera.Mirrored());

  Texture wrongSize(3, 3);
  // A 3 by 3 texture does not fit the 4 by 3 frame. The refused read must not use up the frame, as
  // the next read still needs it.
  EXPECT_FALSE(camera.ReadPixels(wrongSize));
  Texture frame(camera.Width(), camera.Height());
  ASSERT_TRUE(camera.ReadPixels(frame));
  EXPECT_FALSE(camera.HasNewFrame());
  EXPECT_EQ(frame.GetPixel32(3, 2), FakeCamera::PatternColor(3, 2, 4, 3, 0).ToRGBA32());
  // Opposite corners must differ, or a flat color would pass as the pattern.
  EXPECT_NE(frame.GetPixel32(0, 0), frame.GetPixel32(3, 2));

  camera.Stop();
  // A frame delivered after Stop has to be dropped, not kept for later.
  fakes.camera.DeliverFrame();
  EXPECT_FALSE(camera.HasNewFrame());
}

TEST(FakeDeviceServicesTest, RefusedStorageReachesGalleryAndShareBridge) {
  FakeDeviceServices fakes;
  DeviceServices s = fakes.services();
  EXPECT_TRUE(s.gallery->HasPermission());
  EXPECT_TRUE(s.share->HasPermission(kWriteStoragePermissionName));

  fakes.permissions.Refuse(Permission::Storage);
  EXPECT_FALSE(s.gallery->HasPermission());
  EXPECT_FALSE(s.share->HasPermission(kWriteStoragePermissionName));
  // Refusal is per permission, so the camera stays allowed while storage is refused.
  EXPECT_TRUE(s.share->HasPermission(kCameraPermissionName));
  int answers = 0;
  s.gallery->RequestPermission([&](bool granted) {
    EXPECT_FALSE(granted);
    ++answers;
  });
  EXPECT_EQ(answers, 1);

  // With grantOnRequest the permission is missing only until it is asked for; afterwards Has must
  // agree with the answer.
  fakes.permissions.Refuse(Permission::Camera, /*grantOnRequest=*/true);
  bool cameraGranted = false;
  s.permissions->Request(Permission::Camera, [&](bool granted) { cameraGranted = granted; });
  EXPECT_TRUE(cameraGranted);
  EXPECT_TRUE(s.permissions->Has(Permission::Camera));
}

TEST(FakeDeviceServicesTest, DeferredAnswersWaitForRunPending) {
  FakeDeviceServices fakes;
  fakes.SetDeferred(true);
  fakes.gallery.pickAnswer = "/photos/cat.png";
  std::optional<std::string> picked;
  bool called = false;
  fakes.services().gallery->PickImage("", "image/*", 100, [&](std::optional<std::string> path) {
    called = true;
    picked = path;
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(fakes.RunPending(), 1);
  EXPECT_TRUE(called);
  EXPECT_EQ(picked, "/photos/cat.png");
  EXPECT_EQ(fakes.gallery.picks.at(0).maxSize, 100);

  auto big = MakeTexture(300, 200, Color::White());
  fakes.gallery.AddImage("/photos/cat.png", big);
  TexturePtr loaded = fakes.gallery.LoadImage("/photos/cat.png", 150);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width(), 150);
  // The longer side is limited to 150, so 300 by 200 is scaled by 150/300 = 0.5 to 150 by 100.
  EXPECT_EQ(loaded->height(), 100);
  EXPECT_EQ(fakes.gallery.LoadImage("/photos/none.png", 150), nullptr);
}

TEST(FakeDeviceServicesTest, RewardedVideoThatIsNotReadyFails) {
  FakeDeviceServices fakes;
  RewardedVideo& ads = *fakes.services().rewardedVideo;
  fakes.rewardedVideo.readyOnLoad = false;
  ads.Load();
  EXPECT_FALSE(ads.IsReady());
  std::optional<RewardedVideoOutcome> closed;
  bool shown = false;
  // The first callback reports that the video was shown, the second how it closed. A video that is
  // not ready skips the first and closes as Failed at once.
  ads.Show({[&] { shown = true; }, [&](RewardedVideoOutcome o) { closed = o; }});
  EXPECT_FALSE(shown);
  EXPECT_EQ(closed, RewardedVideoOutcome::Failed);

  fakes.rewardedVideo.SetReady(true);
  // With closeAtOnce off, the video stays open after Show, so the outcome is empty until
  // FinishVideo supplies it. Showing already uses up the ready video.
  fakes.rewardedVideo.closeAtOnce = false;
  closed.reset();
  ads.Show({[&] { shown = true; }, [&](RewardedVideoOutcome o) { closed = o; }});
  EXPECT_TRUE(shown);
  EXPECT_FALSE(closed.has_value());
  EXPECT_FALSE(ads.IsReady());
  EXPECT_TRUE(fakes.rewardedVideo.FinishVideo(RewardedVideoOutcome::Skipped));
  EXPECT_EQ(closed, RewardedVideoOutcome::Skipped);
}

}  // namespace
}  // namespace tinto
