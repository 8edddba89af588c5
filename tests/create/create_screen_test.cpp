// The create screen on a test host: the picture size from the slider, the
// camera frame turned by the stream's rotation, the mirrored second camera,
// the gallery photo's centered square and an unreadable one, the numbering
// of created pictures, the picture made on its thread and opened, leaving
// while it is made, and the profile picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <chrono>
#include <map>
#include <thread>
#include <optional>

#include "content/screens/builder.h"
#include "content/screens/create_screen.h"
#include "content/screens/game_screen.h"
#include "create/create_picture_controller.h"
#include "create/gallery_list.h"
#include "create/top_bar.h"
#include "model/pref_keys.h"
#include "platform/gfx/image_codec.h"
#include "platform/scene/node.h"
#include "platform/store/files.h"
#include "platform/testing/fake_device_services.h"
#include "platform/testing/test_host.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "popups/popup.h"
#include "popups/popup_controller.h"
#include "tests/model/scratch_folder.h"
#include "tests/support/game_world.h"

namespace tinto {
namespace {

namespace fs = std::filesystem;
using State = CreatePictureController::State;

// Hands out prepared images by path; anything else is no image.
class StandInCodec : public ImageCodec {
 public:
  // Keyed by the exact path string a test later hands to the screen, so an image has to be put in
  // before the pick that names it.
  std::map<std::string, TexturePtr> images;
  // The limits are ignored and a hit shares the stored texture instead of copying it. A miss fills
  // in error and message and leaves the texture empty, which is what the screen sees for an
  // unreadable file.
  ImageDecodeResult DecodeFile(const std::string& path, const ImageLimits&) override {
    ImageDecodeResult result;
    if (auto it = images.find(path); it != images.end()) {
      result.texture = it->second;
    } else {
      result.error = ImageError::NotAnImage;
      result.message = "not an image";
    }
    return result;
  }
  ImageDecodeResult DecodeMemory(const void*, size_t, const ImageLimits&) override { return {}; }
  ImageEncodeResult EncodePngFile(const Texture&, const std::string&) override { return {}; }
  ImageEncodeResult EncodePng(const Texture&, std::vector<uint8_t>&) override { return {}; }
};

// Every pixel a color of its own: red counts columns, green rows.
TexturePtr NumberedImage(int width, int height) {
  // The low byte holds the column, the next one the row, and alpha is full. A column of 256 or
  // more runs into the green byte: x = 299 is 0x12b, whose bit 8 is ORed into the row. Tests on
  // wide images therefore compare columns up to 255 only.
  TexturePtr image = MakeTexture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image->SetPixel32(x, y, 0xff000000u | uint32_t(x) | (uint32_t(y) << 8));
  }
  return image;
}

// Members are destroyed in reverse order, so the host goes before the codec, the services and the
// fakes it was given pointers to, and the scratch folder goes last. Keep t below them.
struct CreateScreenTest : ::testing::Test {
  ScratchFolder folder;
  FakeDeviceServices fakes;
  DeviceServices services = fakes.services();
  StandInCodec codec;
  TestHost t;
  // Filled in by SetUp and not deleted here. The tests reach into the controller's public fields
  // directly.
  GameController* gc = nullptr;
  CreatePictureController* create = nullptr;
  Popup* storagePopup = nullptr;

  // The device and the codec are put in first, so they are in place when the screens are built.
  // The game controller comes next because the coloring screen is built from it.
  void SetUp() override {
    t.UseDevice(&services);
    t.host.imageCodec = &codec;
    // One built-in picture: a game with none saves nothing.
    gc = AddGameController(t, {TestCategory({"1\ndot\nFalse,0\nFalse,0\n1,1\n0\n0,0,0"})}, folder.path());
    ScreenBuilder ui(t.host, TINTO_SOURCE_DIR "/content");
    // The coloring screen the new picture opens on.
    BuildGameScreen(ui, t.root(), *gc);
    create = BuildCreateScreen(ui, t.root()).controller;
    Node* popups = t.root()->CreateChild("popups");
    PopupController* controller = popups->AddComponent<PopupController>();
    // The popup is found by the id it is registered under below. A test can then tell from
    // isShowing whether the screen asked for it.
    storagePopup = popups->CreateChild("storage")->AddComponent<Popup>();
    controller->popupInfos.push_back({"permissions_popup_storage", storagePopup});
    t.Frames(1);
  }
  // The host lets go of the services while the fixture's member still exists.
  void TearDown() override { t.UseDevice(nullptr); }

  // The folder lies under the path given to the game controller in SetUp, so it starts out absent.
  // Some tests rely on that to show that nothing was written.
  fs::path Custom() const { return folder.path() / "CustomPictures"; }
  // Runs frames until the picture is made: the worker has its own thread,
  // so the frames wait for it a little each (at most half a minute).
  void FinishProcessing() {
    // Sleeping alone would not end the wait: it is the frames that let the controller notice the
    // finished result and drop its worker. The loop stops as soon as the worker is gone.
    for (int i = 0; i < 30000 && create->worker; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      t.Frames(1);
    }
    // A failed ASSERT in a helper returns from the helper only; the calling test runs on.
    ASSERT_FALSE(create->worker);
  }
  // Goes around the gallery and calls the pick's answer directly. The same path is used each time,
  // so a second call replaces the earlier image.
  void PreviewPhoto(int width, int height) {
    codec.images["photo.png"] = NumberedImage(width, height);
    create->OnImagePicked(std::string("photo.png"));
    t.Frames(1);
  }
};

TEST_F(CreateScreenTest, TheSliderSetsThePictureSizeAndCapturingStartsAtTheMiddle) {
  struct Case {
    float value;
    int size;
  } const cases[] = {{0.0f, 50}, {0.5f, 75}, {1.0f, 100}};
  // The slider's 0 to 1 maps evenly onto 50 to 100 cells: 0.5 gives 50 + 0.5 * 50 = 75.
  for (const Case& c : cases) {
    create->pictureSizeSlider->SetValue(c.value);
    EXPECT_EQ(create->PictureSize(), c.size) << c.value;
  }
  // The loop left the slider at 1, so a size of 75 after this call shows that capturing puts it
  // back to the middle rather than keeping 100.
  create->StartCapturing();
  t.Frames(1);
  EXPECT_EQ(create->state, State::Capturing);
  EXPECT_EQ(create->PictureSize(), 75);
  ASSERT_TRUE(create->displayTexture);
  EXPECT_EQ(create->displayTexture->width(), 75);
  EXPECT_EQ(fakes.camera.requestedFps, 24);
  EXPECT_TRUE(create->capturingContainer->activeSelf());
  EXPECT_FALSE(create->previewContainer->activeSelf());
}

TEST_F(CreateScreenTest, TheCameraFrameIsTurnedByTheStreamsRotation) {
  // A 4 x 3 frame: T = 3, and only the lower left 3 x 3 square is read.
  struct Case {
    // The angle is taken to the nearest quarter turn: 89 acts as 90, while 44 falls to 0. -90 is
    // expected to leave the frame as it is, not to turn it like 270.
    int angle;
    // Maps backwards, from a result pixel to the frame pixel it shows. At 90 degrees, result (0,
    // 0) reads frame (2, 0) and result (1, 0) reads frame (2, 1).
    std::function<std::pair<int, int>(int x, int y)> source;  // src(u, v) of result (x, y)
  } const cases[] = {
      {90, [](int x, int y) { return std::pair{2 - y, x}; }},
      {180, [](int x, int y) { return std::pair{2 - x, 2 - y}; }},
      {270, [](int x, int y) { return std::pair{y, 2 - x}; }},
      {-90, [](int x, int y) { return std::pair{x, y}; }},
      {44, [](int x, int y) { return std::pair{x, y}; }},
      {89, [](int x, int y) { return std::pair{2 - y, x}; }},  // rounded to 90
  };
  // Without this the fake could hand over a frame of its own when the camera starts; here the
  // numbered frame should be the only one.
  fakes.camera.deliverFrameOnPlay = false;
  create->StartCapturing();
  TexturePtr frame = NumberedImage(4, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // The angle is set before the frame is delivered, so that the frame is read with this case's
    // rotation.
    fakes.camera.rotationAngle = c.angle;
    fakes.camera.DeliverFrame(*frame);
    t.Frames(1);
    // The shorter side of 4 x 3. It is asserted because the loops below index textureColors as
    // three rows of three.
    ASSERT_EQ(create->textureSize, 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        const auto [u, v] = c.source(x, y);
        // All twelve frame pixels differ, so a wrong turn or a read from the fourth column cannot
        // match by chance.
        EXPECT_EQ(create->textureColors[size_t(x + y * 3)], frame->GetPixel32(u, v)) << x << "," << y;
      }
    }
  }
}

TEST_F(CreateScreenTest, TheSecondCameraIsMirroredAndASingleCameraIsNot) {
  struct Case {
    int cameras;
    int deviceIndex;
    bool mirrored;
  } const cases[] = {{1, 0, false}, {2, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameras);
    // Each case has its own host and fakes, since the number of cameras must be set before the
    // screen is built.
    TestHost h;
    FakeDeviceServices device;
    device.camera.devices.resize(size_t(c.cameras));
    DeviceServices bundle = device.services();
    h.UseDevice(&bundle);
    AddGameController(h);
    ScreenBuilder ui(h.host, TINTO_SOURCE_DIR "/content");
    CreatePictureController* screen = BuildCreateScreen(ui, h.root()).controller;
    h.Frames(1);
    screen->StartCapturing();
    // Two switches in a row: with one camera the index stays at 0, with two it ends at 1. The name
    // check below makes sure the device really selected matches the index.
    screen->SwitchCamera();
    screen->SwitchCamera();
    EXPECT_EQ(screen->deviceIndex, c.deviceIndex);
    EXPECT_EQ(device.camera.SelectedDevice(), device.camera.devices[size_t(c.deviceIndex)].name);
    // The left half of the frame white, the right half black.
    TexturePtr frame = MakeTexture(100, 100, Color::Black());
    // Only columns 0 to 49 are white, so the corner pixel tells the two cases apart: white as
    // delivered, black once left and right are swapped.
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 50; ++x) frame->SetPixel(x, y, Color::White());
    }
    device.camera.DeliverFrame(*frame);
    h.Frames(1);
    const Color left = screen->displayTexture->GetPixel(0, 0);
    EXPECT_EQ(left.r, c.mirrored ? 0.0f : 1.0f);
    // The host was declared before the bundle and so outlives it at the end of the loop body. It
    // must drop the pointer here.
    h.UseDevice(nullptr);
  }
}

TEST_F(CreateScreenTest, AGalleryPhotoUsesItsCenteredSquareInThePreview) {
  // The square's side is the shorter one, 200, and it starts at column (300 - 200) / 2 = 50.
  codec.images["/photos/wide.png"] = NumberedImage(300, 200);
  fakes.gallery.pickAnswer = "/photos/wide.png";
  create->StartCapturing();
  // The fake gallery answers with pickAnswer, so this takes the full way from the button's action
  // through the pick to the decoded image.
  create->GetDeviceImage();
  t.Frames(1);
  ASSERT_EQ(fakes.gallery.picks.size(), 1u);
  EXPECT_EQ(fakes.gallery.picks[0].mimeType, "image/*");
  EXPECT_EQ(fakes.gallery.picks[0].maxSize, 100);
  EXPECT_EQ(create->state, State::Previewing);
  EXPECT_TRUE(create->uploadedPicture);
  // Taking a photo into the preview stops the live camera; otherwise its next frame could replace
  // the photo.
  EXPECT_FALSE(fakes.camera.IsPlaying());
  EXPECT_EQ(create->header->text, "You're Amazing!");
  ASSERT_EQ(create->textureSize, 200);
  // Columns 50 to 249 of rows 0 to 199.
  EXPECT_EQ(create->textureColors.front() & 0xffffu, 50u);
  // Index 199 is the end of the first row: column 50 + 199 = 249. The mask keeps red alone, while
  // the checks around it also cover the row in green.
  EXPECT_EQ(create->textureColors[199] & 0xffu, 249u);
  EXPECT_EQ(create->textureColors.back() & 0xffffu, 249u | (199u << 8));
  // In the preview the slider rebuilds the mosaic at its size.
  create->pictureSizeSlider->SetValue(1.0f);
  t.Frames(1);
  // The mosaic is rebuilt from the kept square, so changing the size needs no new pick.
  EXPECT_EQ(create->displayTexture->width(), 100);
}

TEST_F(CreateScreenTest, AnUnreadableOrCancelledPickStaysOnTheLiveCamera) {
  create->StartCapturing();
  // The codec has no image under this path, so the pick succeeds but decoding fails.
  fakes.gallery.pickAnswer = "/photos/notes.txt";
  create->GetDeviceImage();
  t.Frames(1);
  EXPECT_EQ(create->state, State::Capturing);
  EXPECT_TRUE(fakes.camera.IsPlaying());
  EXPECT_TRUE(create->messageBox->activeSelf());
  EXPECT_FALSE(create->message->text.empty());
  // Half a second past the message's lifetime, so the check does not sit on the exact moment it
  // hides.
  t.Step(CreatePictureController::kMessageSeconds + 0.5f);
  EXPECT_FALSE(create->messageBox->activeSelf());

  // An empty answer stands for a cancelled pick: the screen stays live, just as after the
  // unreadable file.
  fakes.gallery.pickAnswer = std::nullopt;
  create->GetDeviceImage();
  t.Frames(1);
  EXPECT_EQ(create->state, State::Capturing);
  EXPECT_TRUE(fakes.camera.IsPlaying());
  EXPECT_FALSE(FolderExists(Custom()));
}

TEST_F(CreateScreenTest, ARefusedGalleryShowsTheStoragePopupAndTheCameraRunsOn) {
  fakes.permissions.Refuse(Permission::Storage);
  // Links the gallery to the same permissions fake, so that the refusal above applies to the pick.
  fakes.gallery.permissions = &fakes.permissions;
  create->StartCapturing();
  create->GetDeviceImage();
  t.Frames(1);
  EXPECT_TRUE(storagePopup->isShowing);
  // The refusal comes before a pick is recorded, so the gallery was never opened.
  EXPECT_TRUE(fakes.gallery.picks.empty());
  EXPECT_EQ(create->state, State::Capturing);
  EXPECT_TRUE(fakes.camera.IsPlaying());
}

TEST_F(CreateScreenTest, ACreatedPictureIsWrittenListedAndOpenedAtZeroPercent) {
  create->StartCapturing();
  t.Frames(1);
  create->Preview();
  EXPECT_EQ(create->state, State::Previewing);
  EXPECT_FALSE(fakes.camera.IsPlaying());
  // The size is chosen in the preview, after capturing has set the slider to its middle. 0 gives
  // the 50 x 50 cells checked below.
  create->pictureSizeSlider->SetValue(0.0f);
  create->Process();
  // Process returns with the work still under way on the worker's thread. The state changes again
  // only in a later frame.
  EXPECT_EQ(create->state, State::Processing);
  EXPECT_TRUE(create->processingContainer->activeSelf());
  FinishProcessing();
  EXPECT_EQ(create->state, State::None);

  PictureInformation* pic = gc->State().ActivePictureInfo;
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Id(), "custom_1");
  // A picture made here says so itself: the way back leads to this screen.
  EXPECT_TRUE(pic->IsCreated());
  EXPECT_EQ(pic->XCells(), 50);
  EXPECT_EQ(pic->YCells(), 50);
  EXPECT_EQ(pic->ProgressPercentage(), 0.0f);
  EXPECT_FALSE(pic->IsLocked());
  EXPECT_FALSE(pic->AwardOnComplete());
  EXPECT_EQ(pic->AwardAmount(), 0);
  EXPECT_FALSE(pic->HasBlankCells());
  // The new picture counts as played although its progress is 0, and the saved record below
  // carries a progress flag for the same reason.
  EXPECT_NE(std::find(gc->State().PlayedPictureInfos.begin(), gc->State().PlayedPictureInfos.end(), pic),
            gc->State().PlayedPictureInfos.end());
  EXPECT_EQ(ReadText(Custom() / "next_id.txt"), "2");
  // Eleven characters: "1", a line break, the eight of "custom_1" and another line break.
  EXPECT_EQ(ReadText(Custom() / "custom_1.csv").substr(0, 11), "1\ncustom_1\n");
  gc->State().Save();
  const std::string save = ReadText(folder.path() / "save.json");
  const size_t record = save.find("custom_1");
  ASSERT_NE(record, std::string::npos);
  // The record starts with its progress flag.
  const size_t start = save.rfind("{\"has_progress\":", record);
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(save.substr(start, 20), "{\"has_progress\":true");
  EXPECT_EQ(create->GetUserCreatedPictureContents().size(), 1u);
}

TEST_F(CreateScreenTest, APickedPixelArtImageIsOfferedAndKeptCellForCell) {
  // 3 x 2 pixels of two colors and a transparent one, not square: kept whole.
  TexturePtr sprite = MakeTexture(3, 2);
  // The colors are kept as packed values so the finished cells can be compared exactly, without
  // rounding.
  const uint32_t red = Color::RGBA8(200, 10, 20).ToRGBA32();
  const uint32_t blue = Color::RGBA8(10, 20, 200).ToRGBA32();
  sprite->SetPixel32(0, 0, red);
  sprite->SetPixel32(1, 0, blue);
  sprite->SetPixel32(2, 0, red);
  sprite->SetPixel32(0, 1, blue);
  // Pixel (1, 1) is left unset and so stays transparent; it becomes the blank cell checked below.
  sprite->SetPixel32(2, 1, blue);
  codec.images["sprite.png"] = sprite;

  // A photo of many colors is not offered; the sprite is; a photo after it is not.
  PreviewPhoto(200, 100);
  EXPECT_FALSE(create->pixelArtButton->activeSelf());
  create->OnImagePicked(std::string("sprite.png"));
  t.Frames(1);
  EXPECT_EQ(create->state, State::Previewing);
  EXPECT_TRUE(create->pixelArtButton->activeInHierarchy());
  // Going from sprite back to photo shows that the offer belongs to the latest pick and does not
  // linger. The sprite is then picked again because the tap needs the button.
  PreviewPhoto(200, 100);
  EXPECT_FALSE(create->pixelArtButton->activeSelf());
  create->OnImagePicked(std::string("sprite.png"));
  t.Frames(1);

  // A real tap at the button's center, so the button must be visible and reachable, not merely
  // active.
  t.Tap(t.CenterOf(create->pixelArtButton));
  t.Frames(1);
  EXPECT_EQ(create->state, State::None);
  // Pixel art is converted without the worker: one frame after the tap the picture is already
  // open.
  EXPECT_FALSE(create->worker);
  PictureInformation* pic = gc->State().ActivePictureInfo;
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Id(), "custom_1");
  ASSERT_EQ(pic->XCells(), 3);
  ASSERT_EQ(pic->YCells(), 2);
  EXPECT_TRUE(pic->HasBlankCells());
  // Indexed by row, then column. -1 marks a blank cell, which has no entry in Colors.
  EXPECT_EQ(pic->ColorNumbers()[1][1], -1);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1) continue;
      const int n = pic->ColorNumbers()[size_t(y)][size_t(x)];
      ASSERT_GE(n, 0);
      EXPECT_EQ(pic->Colors()[size_t(n)].ToRGBA32(), sprite->GetPixel32(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(ReadText(Custom() / "next_id.txt"), "2");

  // Back on the camera the offer is gone.
  create->StartCapturing();
  t.Frames(1);
  EXPECT_FALSE(create->pixelArtButton->activeSelf());
  EXPECT_FALSE(create->pickedPixelArt);
}

TEST_F(CreateScreenTest, CreatedPicturesAreNumberedWithoutEverWritingOverOne) {
  struct Case {
    const char* name;
    std::vector<int> existing;        // custom_N files already there
    std::optional<std::string> idFile;  // next_id.txt, none: missing
    // The number is the larger of the stored one and one past the highest file, and at least 1.
    // With files 1 to 3 and "2" stored, that is 4; an id file that is missing or holds no number
    // leaves the files to decide.
    int expected;
  } const cases[] = {
      {"first", {}, std::nullopt, 1},
      {"stored", {1}, "2", 2},
      {"missing with custom_1", {1}, std::nullopt, 2},
      {"unreadable with two", {1, 2}, "two", 3},
      {"behind the files", {1, 2, 3}, "2", 4},
      {"zero", {}, "0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from an empty folder, as files left by the last one would raise the number.
    fs::remove_all(Custom());
    fs::create_directories(Custom());
    for (int n : c.existing) WriteText(Custom() / ("custom_" + std::to_string(n) + ".csv"), "old");
    if (c.idFile) WriteText(Custom() / "next_id.txt", *c.idFile);
    // One white cell is enough; the numbering is what counts. The text returned must be the same
    // as the text in the file.
    const std::optional<std::string> text = create->SaveToFile({PaletteItem(Color::White(), 0, 0)}, 1, 1);
    ASSERT_TRUE(text);
    const std::string id = "custom_" + std::to_string(c.expected);
    EXPECT_EQ(ReadText(Custom() / (id + ".csv")), *text);
    EXPECT_EQ(ReadText(Custom() / "next_id.txt"), std::to_string(c.expected + 1));
    // The older files still hold their marker text, so none was written over.
    for (int n : c.existing) EXPECT_EQ(ReadText(Custom() / ("custom_" + std::to_string(n) + ".csv")), "old");
  }
  // One after the other: custom_1, then custom_2, leaving 2, then 3.
  fs::remove_all(Custom());
  // The folder has just been removed, so this call must also create it.
  create->SaveToFile({PaletteItem(Color::White(), 0, 0)}, 1, 1);
  EXPECT_EQ(ReadText(Custom() / "next_id.txt"), "2");
  create->SaveToFile({PaletteItem(Color::White(), 0, 0)}, 1, 1);
  EXPECT_TRUE(FileExists(Custom() / "custom_2.csv"));
  EXPECT_EQ(ReadText(Custom() / "next_id.txt"), "3");
}

TEST_F(CreateScreenTest, APictureThatCannotBeWrittenStaysInThePreviewWithAMessage) {
  // The folder's name is taken by a file: nothing can be written there.
  WriteText(Custom(), "in the way");
  PreviewPhoto(120, 80);
  create->Process();
  FinishProcessing();
  // The failed save returns to the preview with the photo still there, and nothing is added to the
  // game's lists.
  EXPECT_EQ(create->state, State::Previewing);
  EXPECT_TRUE(create->messageBox->activeSelf());
  EXPECT_EQ(gc->State().ActivePictureInfo, nullptr);
  EXPECT_TRUE(gc->State().PlayedPictureInfos.empty());
  EXPECT_EQ(ReadText(Custom()), "in the way");
}

TEST_F(CreateScreenTest, LeavingWhileThePictureIsMadeDropsIt) {
  PreviewPhoto(120, 80);
  create->Process();
  // Leaves while the worker still exists. The state is None at once, but the worker is let go only
  // in a later frame, so the test waits for it before looking for traces.
  create->StopCapturing();
  EXPECT_EQ(create->state, State::None);
  FinishProcessing();
  EXPECT_FALSE(FolderExists(Custom()));
  EXPECT_EQ(gc->State().ActivePictureInfo, nullptr);
  EXPECT_TRUE(gc->State().PlayedPictureInfos.empty());
}

TEST_F(CreateScreenTest, ThePreviewOfAPhotoBecomesThePictureTheRightWayRound) {
  // A photo with its left half white: the picture's left half is white too.
  TexturePtr photo = MakeTexture(60, 60, Color::Black());
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 30; ++x) photo->SetPixel(x, y, Color::White());
  }
  codec.images["half.png"] = photo;
  create->OnImagePicked(std::string("half.png"));
  // 50 cells over 60 pixels make cells 1.2 pixels wide, and the edge between white and black lies
  // at cell 25. Columns 0 and 49 are far from it, so each is of one color.
  create->pictureSizeSlider->SetValue(0.0f);
  create->Process();
  FinishProcessing();
  PictureInformation* pic = gc->State().ActivePictureInfo;
  ASSERT_TRUE(pic);
  const auto& colors = pic->Colors();
  const Color leftCell = colors[size_t(pic->ColorNumbers()[0][0])];
  const Color rightCell = colors[size_t(pic->ColorNumbers()[0][49])];
  // Bounds instead of exact values, because the color has been through the palette conversion.
  EXPECT_GT(leftCell.r, 0.9f);
  EXPECT_LT(rightCell.r, 0.1f);
}

// ---- the game's own photo list

TEST_F(CreateScreenTest, TheGamesOwnListShowsThumbnailsAndAnswersThePick) {
  ScreenBuilder ui(t.host, TINTO_SOURCE_DIR "/content");
  GalleryList* list = BuildGalleryList(ui, t.root());
  for (const char* path : {"/p/a.png", "/p/b.png", "/p/c.png"}) {
    // Twice as wide as high, which the thumbnails' shape is checked against. The fourth path
    // opened below is not added and so cannot be read.
    fakes.gallery.AddImage(path, MakeTexture(400, 200, Color::White()));
  }
  std::vector<std::optional<std::string>> answers;
  auto record = [&](std::optional<std::string> path) { answers.push_back(path); };
  list->Open({"/p/a.png", "/p/b.png", "/p/c.png", "/p/gone.png"}, record);
  t.Frames(3);
  ASSERT_EQ(list->tileCount(), 4u);
  EXPECT_TRUE(list->node()->activeSelf());
  EXPECT_FALSE(list->emptyNotice->activeSelf());
  // Every readable photo shows whole in its tile; the unreadable one says
  // it cannot be opened (rather than looking as if it still loaded) and
  // takes no pick.
  for (int i = 0; i < 4; ++i) {
    Node* tile = list->grid->Find("gallery_item_" + std::to_string(i));
    Node* thumbnail = tile->Find("thumbnail", true);
    EXPECT_EQ(thumbnail->activeSelf(), i < 3) << i;
    EXPECT_EQ(tile->Find("unreadable", true)->activeSelf(), i == 3) << i;
    EXPECT_EQ(tile->GetComponent<Button>()->interactable, i < 3) << i;
    if (i < 3) {
      EXPECT_FLOAT_EQ(thumbnail->rect.sizeDelta.x, 2.0f * thumbnail->rect.sizeDelta.y);
    }
  }
  // Pressing a tile answers with its path and closes the list.
  list->grid->Find("gallery_item_1")->GetComponent<Button>()->Press();
  EXPECT_FALSE(list->node()->activeSelf());
  list->Open({}, record);
  t.Frames(1);
  EXPECT_TRUE(list->emptyNotice->activeSelf());
  list->Cancel();
  // Exactly two answers: the pressed photo, then none for the cancel. Opening the list, even an
  // empty one, answers nothing by itself.
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"/p/b.png", std::nullopt}));
}

// ---- the profile picture

TEST(ProfilePicture, AStoredPictureShowsAndAMissingOrBrokenOneLeavesTheDefault) {
  ScratchFolder folder;
  FakeDeviceServices fakes;
  DeviceServices services = fakes.services();
  TestHost t;
  t.UseDevice(&services);
  fakes.gallery.AddImage("/me/cat.png", MakeTexture(300, 200, Color::White()));
  ScreenBuilder ui(t.host, TINTO_SOURCE_DIR "/content");
  Node* avatar = t.root()->CreateChild("avatar");
  avatar->rect.sizeDelta = {170.0f, 170.0f};
  TopBar* bar = BuildProfilePicture(ui, avatar);
  t.Frames(1);

  struct Case {
    const char* stored;
    bool shown;
  } const cases[] = {{"", false}, {"/me/gone.png", false}, {"/me/cat.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Clears what an earlier case may have shown, so the result comes from this refresh alone.
    bar->pickedImage->node()->SetActive(false);
    bar->pickedImage->texture = nullptr;
    t.prefs().SetString(PrefKeys::avatar, c.stored);
    bar->RefreshAvatar();
    EXPECT_EQ(bar->pickedImage->node()->activeSelf(), c.shown);
    // A stored path that cannot be read now is kept, not erased.
    EXPECT_EQ(t.prefs().GetString(PrefKeys::avatar), c.stored);
  }
  // Opening the profile again does not read the same photo again.
  const size_t loads = fakes.gallery.loads.size();
  bar->RefreshAvatar();
  EXPECT_EQ(fakes.gallery.loads.size(), loads);
  // Shown whole: the wide picture fills the width, two thirds of the height.
  EXPECT_FLOAT_EQ(bar->pickedImage->node()->rect.sizeDelta.x, 170.0f);
  // 300 x 200 fitted into 170 x 170: the width is the limit, and the height follows as 170 * 200 /
  // 300, about 113.3.
  EXPECT_FLOAT_EQ(bar->pickedImage->node()->rect.sizeDelta.y, 170.0f * 2.0f / 3.0f);

  // A pick stores what could be read, and nothing else.
  t.prefs().SetString(PrefKeys::avatar, "");
  fakes.gallery.pickAnswer = "/me/notes.txt";
  // The argument is passed on as the pick's largest size, as the check on picks[1] shows.
  bar->change_picture(2048);
  EXPECT_EQ(t.prefs().GetString(PrefKeys::avatar), "");
  fakes.gallery.pickAnswer = "/me/cat.png";
  bar->change_picture(2048);
  EXPECT_EQ(t.prefs().GetString(PrefKeys::avatar), "/me/cat.png");
  // The unreadable pick was recorded too; it just stored nothing.
  ASSERT_EQ(fakes.gallery.picks.size(), 2u);
  EXPECT_EQ(fakes.gallery.picks[1].maxSize, 2048);

  // A picture 1 x 4000 would show as a sliver under a pixel wide: its middle
  // part, four times longer than wide, shows.
  auto stripe = MakeTexture(1, 4000, Color::Black());
  // White only around the middle, rows 1900 to 2099. A four-pixel cut from the center, about rows
  // 1998 to 2001, is white, while one from either end would be black.
  for (int y = 1900; y < 2100; ++y) stripe->SetPixel(0, y, Color::White());
  fakes.gallery.AddImage("/me/stripe.png", stripe);
  fakes.gallery.pickAnswer = "/me/stripe.png";
  bar->change_picture(2048);
  ASSERT_EQ(bar->texture->width(), 1);
  ASSERT_EQ(bar->texture->height(), 4);
  EXPECT_EQ(bar->texture->GetPixel32(0, 0), Color::White().ToRGBA32());
  // One pixel by four fills the height of 170, so the width is 42.5. The whole stripe would have
  // been 170 / 4000, about 0.04 wide.
  EXPECT_FLOAT_EQ(bar->pickedImage->node()->rect.sizeDelta.x, 170.0f / 4.0f);
  EXPECT_FLOAT_EQ(bar->pickedImage->node()->rect.sizeDelta.y, 170.0f);
  t.UseDevice(nullptr);
}

}  // namespace
}  // namespace tinto
